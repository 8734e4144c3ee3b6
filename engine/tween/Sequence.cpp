// Building a sequence's timeline: tweens, intervals and callbacks placed at their times.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/Pool.h"
#include "engine/tween/detail/Timeline.h"
#include "engine/tween/detail/TweenCore.h"

namespace vl {

namespace td = tween::detail;
using td::SeqItem;
using td::TweenCore;

namespace {
bool warnedEndlessChild = false;  // once per run

// A tween a sequence can take: live, a root, not started, not a sequence's own ancestor.
TweenCore* Adoptable(TweenCore* s, const Tween& t, const char* op) {
    if (!s) return nullptr;
    TweenCore* c = td::TweenAccess::Core(t);
    std::string why;
    if (s->started)
        why = "the sequence has started";
    else if (!c)
        why = "the tween is not active";
    else if (c == s)
        why = "a sequence cannot hold itself";
    else if (c->parent)
        why = "the tween is already in a sequence";
    else if (c->started)
        why = "the tween has started";
    if (!why.empty()) {
        LogWarningFormat("Sequence.{}: {}; ignored", op, why);
        return nullptr;
    }
    if (c->loops < 0 && !warnedEndlessChild) {
        warnedEndlessChild = true;
        LogWarning("Sequence: a tween with endless loops plays them once inside a sequence");
    }
    // The tween is changed only once it has passed the checks. With a parent set, control calls on
    // its own handle are refused and no second sequence can take it.
    td::Unlist(c);
    c->parent = s;
    return c;
}

// Puts c at the given time and lengthens the sequence only if c ends later. In a 2 s sequence, a 1
// s tween at 0.5 leaves it at 2 s and one at 1.5 makes it 2.5 s. lastAt is where a following Join
// starts.
void Place(TweenCore* s, TweenCore* c, float at) {
    s->items.push_back(SeqItem{c, at, nullptr});
    s->seqDuration = std::max(s->seqDuration, static_cast<float>(at + td::FullDuration(c)));
    s->lastAt = at;
}

void Shift(TweenCore* s, float by) {
    for (SeqItem& it : s->items) it.at += by;
    s->seqDuration += by;
}
}  // namespace

// Starts at the end of the whole sequence, not of the tween added last: append 1 s, join 2 s, and
// the next append starts at 2 s.
Sequence& Sequence::Append(Tween t) {
    TweenCore* s = Live();
    if (TweenCore* c = Adoptable(s, t, "Append")) Place(s, c, s->seqDuration);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    TweenCore* s = Live();
    if (TweenCore* c = Adoptable(s, t, "Join")) Place(s, c, s->lastAt);
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween t) {
    TweenCore* s = Live();
    if (TweenCore* c = Adoptable(s, t, "Insert")) Place(s, c, std::max(0.f, atSeconds));
    return *this;
}
Sequence& Sequence::Prepend(Tween t) {
    TweenCore* s = Live();
    if (TweenCore* c = Adoptable(s, t, "Prepend")) {
        // The others move first, while the new tween is not yet in the list, so it alone stays at
        // 0.
        Shift(s, static_cast<float>(td::FullDuration(c)));
        s->items.insert(s->items.begin(), SeqItem{c, 0.f, nullptr});
        s->lastAt = 0;
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(Live() ? Live()->seqDuration : 0.f, std::move(fn));
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    TweenCore* s = Live();
    if (!s) return *this;
    if (s->started) {
        LogWarning("Sequence.InsertCallback: the sequence has started; ignored");
        return *this;
    }
    const float at = std::max(0.f, atSeconds);
    // A null tween marks the item as a callback. One placed past the end lengthens the sequence.
    s->items.push_back(SeqItem{nullptr, at, std::move(fn)});
    s->seqDuration = std::max(s->seqDuration, at);
    s->lastAt = at;
    return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    TweenCore* s = Live();
    if (!s || s->started) return *this;
    // A callback takes no time, so nothing shifts; going in at the front lists it before other
    // items at 0.
    s->items.insert(s->items.begin(), SeqItem{nullptr, 0.f, std::move(fn)});
    s->lastAt = 0;
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenCore* s = Live(); s && !s->started) {
        // The gap counts as the last thing added: after a 1 s gap on a 2 s sequence, Join starts
        // at 2 s and Append at 3 s.
        s->lastAt = s->seqDuration;
        s->seqDuration += std::max(0.f, seconds);
    }
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenCore* s = Live(); s && !s->started) Shift(s, std::max(0.f, seconds));
    return *this;
}

vl::Sequence Tweens::Sequence() {
    TweenCore* c = td::Create();
    // Makes Duration and Elapsed read seqDuration, which the building calls grow, instead of
    // duration.
    c->isSequence = true;
    c->ease = Ease::Linear;
    return td::TweenAccess::Make<vl::Sequence>(c);
}

}  // namespace vl
