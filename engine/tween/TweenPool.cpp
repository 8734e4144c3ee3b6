// The pool of cores, the update list and its frame update, and the global kill and count functions.
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/Pool.h"
#include "engine/tween/detail/Timeline.h"
#include "engine/tween/detail/Values.h"

namespace vl::tween::detail {

namespace {

struct Manager {
    std::deque<TweenCore> storage;  // stable addresses
    std::vector<TweenCore*> freeList;
    std::vector<TweenCore*> active;  // root tweens and sequences; null where one joined a sequence
    std::uint32_t seedCounter = 0;
};
Manager& M() {
    static Manager m;
    return m;
}

// A fresh core for the next user: only the generation goes on, and the timeline's and the curve's
// buffers keep their capacity.
void ResetCore(TweenCore& c) {
    std::vector<SeqItem> items = std::move(c.items);
    items.clear();
    AnimationCurve curve = std::move(c.curve);
    curve.ClearKeys();
    const std::uint32_t gen = c.gen;
    c = TweenCore{};
    c.gen = gen;
    c.items = std::move(items);
    c.curve = std::move(curve);
}

void Release(TweenCore* c) {
    for (SeqItem& it : c->items) {
        if (it.child) Release(it.child);
    }
    ++c->gen;
    ResetCore(*c);
    M().freeList.push_back(c);
}

void UpdateAll() {
    Manager& m = M();
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens made by callbacks during the loop wait for the next frame.
    const std::size_t n = m.active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = m.active[i];
        if (!c || c->killed || c->parent) continue;
        if (c->hasTarget && !c->target) {
            Kill(c);
            continue;
        }
        if (c->paused || c->complete) continue;
        c->elapsed += static_cast<double>((c->unscaled ? unscaled : scaled) * c->timeScale);
        Render(c, c->elapsed);
        if (c->killed) continue;
        if (c->targetLost) {
            Kill(c);
            continue;
        }
        if (c->complete && c->autoKill) Kill(c);
    }
    // Compact: killed roots go back to the pool (with their children); new ones made by callbacks stay.
    std::size_t w = 0;
    for (std::size_t i = 0; i < m.active.size(); ++i) {
        TweenCore* c = m.active[i];
        if (!c) continue;
        if (c->killed) {
            Release(c);
            continue;
        }
        c->activeIndex = static_cast<int>(w);
        m.active[w++] = c;
    }
    m.active.resize(w);
}

void ResetAll() {
    Manager& m = M();
    for (TweenCore* c : m.active) {
        if (c) Release(c);
    }
    m.active.clear();
    m.seedCounter = 0;
}

struct TweenHooks {
    TweenHooks() {
        // After invokes (100), routines (200) and tasks (300): what they start this frame runs this frame.
        Engine::AddHook(Phase::AfterUpdate, 400, UpdateAll, "Tweens");
        Engine::AddResetHook(ResetAll);
    }
};
const TweenHooks tweenHooks;

}  // namespace

TweenCore* Create() {
    Manager& m = M();
    TweenCore* c;
    if (!m.freeList.empty()) {
        c = m.freeList.back();
        m.freeList.pop_back();
    } else {
        m.storage.emplace_back();
        c = &m.storage.back();
    }
    c->alive = true;
    c->seed = Mix(++m.seedCounter);
    c->activeIndex = static_cast<int>(m.active.size());
    m.active.push_back(c);
    return c;
}

void Kill(TweenCore* c, bool fireCallbacks) {
    if (c->killed) return;
    c->killed = true;
    ++c->gen;  // handles go stale at once; the core returns to the pool at the next update
    for (SeqItem& it : c->items) {
        if (it.child) Kill(it.child, fireCallbacks);
    }
    if (fireCallbacks) Fire(c, c->onKill, "tween OnKill");
}

void CompleteNow(TweenCore* c) {
    if (c->complete || c->killed || c->completing) return;
    if (c->loops < 0) c->loops = c->completedLoops + 1;  // an endless tween ends at the end of this loop
    ++c->jumps;
    c->paused = false;
    c->elapsed = FullDuration(c);
    c->completing = true;
    Render(c, c->elapsed);
    c->completing = false;
}

void Unlist(TweenCore* c) {
    std::vector<TweenCore*>& active = M().active;
    const auto i = static_cast<std::size_t>(c->activeIndex);
    if (c->activeIndex >= 0 && i < active.size() && active[i] == c) active[i] = nullptr;
    c->activeIndex = -1;
}

namespace {
// Roots that pass `pred`, killed (completed first when asked); the count.
template <class Pred>
int KillWhere(bool complete, Pred pred) {
    int count = 0;
    const std::size_t n = M().active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = M().active[i];
        if (!c || c->killed || c->parent || !pred(c)) continue;
        if (complete) CompleteNow(c);
        Kill(c);
        ++count;
    }
    return count;
}
bool Targets(const TweenCore* c, const Object* target) { return c->hasTarget && c->target.get() == target; }
}  // namespace

}  // namespace vl::tween::detail

namespace vl {

namespace td = tween::detail;

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return td::KillWhere(complete, [target](td::TweenCore* c) { return td::Targets(c, target); });
}
int Tweens::KillById(std::int64_t id, bool complete) {
    return td::KillWhere(complete, [id](td::TweenCore* c) { return c->hasId && c->id == id; });
}
int Tweens::KillAll(bool complete) {
    return td::KillWhere(complete, [](td::TweenCore*) { return true; });
}
int Tweens::Complete(const Object* target) {
    int count = 0;
    std::vector<td::TweenCore*>& active = td::M().active;
    for (std::size_t i = 0; i < active.size(); ++i) {
        td::TweenCore* c = active[i];
        if (!c || c->killed || c->parent || c->completing || !td::Targets(c, target)) continue;
        td::CompleteNow(c);
        if (c->autoKill && !c->killed) td::Kill(c);
        ++count;
    }
    return count;
}
bool Tweens::IsTweening(const Object* target) {
    for (const td::TweenCore* c : td::M().active) {
        if (c && !c->killed && !c->paused && !c->complete && td::Targets(c, target)) return true;
    }
    return false;
}
int Tweens::TotalActive() {
    int n = 0;
    for (const td::TweenCore* c : td::M().active) n += c && !c->killed;
    return n;
}
int Tweens::TotalPlaying() {
    int n = 0;
    for (const td::TweenCore* c : td::M().active) n += c && !c->killed && !c->paused && !c->complete;
    return n;
}
void Tweens::SetCapacity(int count) {
    td::Manager& m = td::M();
    while (static_cast<int>(m.storage.size()) < count) {
        m.storage.emplace_back();
        m.freeList.push_back(&m.storage.back());
    }
    m.freeList.reserve(m.storage.size());
    m.active.reserve(m.storage.size());
}
int Tweens::PooledCount() { return static_cast<int>(td::M().storage.size()); }

}  // namespace vl
