/*
 * Runs each started routine through a record kept in one list in start order. Start ties the
 * routine's frame to its record and resumes it at once; an await then calls back into Suspend,
 * which notes the innermost frame, the kind of wait and a stamp. Each pass from the frame loop
 * walks the list, ends routines whose host is gone and resumes those whose wait is over. Ending
 * destroys the frames at once but leaves the record for the sweep after the end-of-frame pass, so
 * a pass or a caller can still read it.
 */
#include "engine/async/Routine.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/async/detail/AsyncHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vl {

using async::detail::Wait;

namespace {

// Frames step time in float deltas; a due time this close counts as reached (see MainThread.cpp).
constexpr double kDueTolerance = 1e-5;

struct RoutineState {
    std::vector<Coroutine*> all;  // in start order; ended ones stay until the end of the frame
    // Passes begun so far: a wait stamped 3 is resumed by pass 4.
    std::uint64_t fixedPasses = 0;
    std::uint64_t endPasses = 0;
    bool anyEnded = false;
};

RoutineState& R() {
    static RoutineState r;
    return r;
}

}  // namespace

struct CoroutineAccess {
    static Coroutine* Make() { return new Coroutine(); }

    // The host is tested first, so object_ is not read once the host is gone. Comparing counts
    // instead of the active state also catches an object switched off and on again between passes.
    static bool HostGone(const Coroutine* c) {
        return !c->hostBlock_->target || c->object_->deactivation_count() != c->deactivations_;
    }

    // Ends the routine and destroys its frames. The frames' destructors may start or stop routines.
    static void End(Coroutine* c) {
        if (c->finished_) return;
        // Set before the frames go, so a destructor that stops this routine again returns at the
        // check above.
        c->finished_ = true;
        c->wait_ = Wait::None;
        c->leaf_ = {};
        R().anyEnded = true;
        Routine frames = std::move(c->root_);
        (void)frames;
    }

    // Rethrowing makes the stored exception the current one while ReportException runs.
    static void ReportError(Coroutine* c, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (...) {
            Engine::ReportException("Coroutine", c->hostBlock_->target ? c->host_ : nullptr);
        }
    }

    // The frame runs to its next wait or its end. Suspend fills in the new wait meanwhile, so
    // wait_ is cleared before resuming and not after. While running_ is set, Stop only leaves a
    // request, because an executing frame cannot be destroyed.
    static void Resume(Coroutine* c) {
        c->wait_ = Wait::None;
        c->running_ = true;
        c->leaf_.resume();
        c->running_ = false;
        // leaf_ may have moved to a nested or an awaiting frame during the resume, so the root
        // frame decides whether the routine is over.
        if (c->root_.h_.done()) {
            // The started frame reached its end, normally or by an exception nobody caught.
            std::exception_ptr e = std::exchange(c->root_.h_.promise().error, {});
            // The error was moved out above because this destroys the promise that held it.
            End(c);
            if (e) ReportError(c, e);
        } else if (c->stopRequested_ || HostGone(c)) {
            End(c);
        }
    }

    static void Suspend(Coroutine* c, std::coroutine_handle<> leaf, Wait wait, double seconds) {
        c->leaf_ = leaf;
        c->wait_ = wait;
        // The stamp keeps a pass from resuming a wait that began during it: a NextFrame wait made
        // in frame 10 is due from frame 11, and a fixed wait made in pass 4 goes on in pass 5.
        switch (wait) {
            case Wait::FixedUpdate:
                c->stamp_ = R().fixedPasses;
                break;
            case Wait::EndOfFrame:
                c->stamp_ = R().endPasses;
                break;
            default:
                c->stamp_ = static_cast<std::uint64_t>(Time::frameCount());
                break;
        }
        // At time 2.0 a wait of 0.5 s sets until_ to 2.5, which Due accepts from about 2.49999 on.
        if (wait == Wait::Seconds) c->until_ = Time::timeAsDouble() + seconds;
        if (wait == Wait::Realtime) c->until_ = Time::unscaledTimeAsDouble() + seconds;
    }

    // pred points into the suspended frame, so it must not be called once that frame is destroyed.
    static void SuspendOnPredicate(Coroutine* c, std::coroutine_handle<> leaf, bool (*check)(void*),
                                   void* pred, bool whileTrue) {
        Suspend(c, leaf, Wait::Predicate, 0.0);
        c->check_ = check;
        c->pred_ = pred;
        c->waitWhile_ = whileTrue;
    }

    static bool Due(Coroutine* c, std::uint64_t frame) {
        switch (c->wait_) {
            case Wait::NextFrame:
                return frame > c->stamp_;
            case Wait::Seconds:
                return frame > c->stamp_ && Time::timeAsDouble() + kDueTolerance >= c->until_;
            case Wait::Realtime:
                return frame > c->stamp_ && Time::unscaledTimeAsDouble() + kDueTolerance >= c->until_;
            case Wait::Predicate: {
                if (frame <= c->stamp_) return false;
                bool value = false;
                try {
                    value = c->check_(c->pred_);
                } catch (...) {
                    Engine::ReportException("Coroutine", c->host_);
                    End(c);
                    return false;
                }
                // WaitUntil passes whileTrue as false, so a true result is due; WaitWhile passes
                // true, so a false result is.
                return value != c->waitWhile_;
            }
            // End-of-frame and fixed waits are left to their own passes, which compare pass counts
            // instead of frames.
            default:
                return false;
        }
    }

    // One pass over the routines waiting on `kind` (or on frames and time when kind is None).
    static void Pass(Wait kind, std::uint64_t pass) {
        auto& all = R().all;
        const std::uint64_t frame = static_cast<std::uint64_t>(Time::frameCount());
        // Routines started during the pass sit past n and are not resumed by it.
        const std::size_t n = all.size();
        // Walks by index because a resumed routine may start others and make the vector
        // reallocate. Ending a routine only flags its record, so positions hold.
        for (std::size_t i = 0; i < n; ++i) {
            Coroutine* c = all[i];
            if (!c || c->finished_ || c->running_) continue;
            if (HostGone(c)) {
                End(c);
                continue;
            }
            bool due;
            if (kind == Wait::None) {
                due = Due(c, frame);
            } else {
                due = c->wait_ == kind && pass > c->stamp_;
            }
            if (due && !c->finished_) Resume(c);
        }
    }

    static void Sweep() {
        auto& r = R();
        if (!r.anyEnded) return;
        r.anyEnded = false;
        std::size_t w = 0;
        for (std::size_t i = 0; i < r.all.size(); ++i) {
            Coroutine* c = r.all[i];
            if (!c) continue;
            if (c->finished_ && !c->running_) {
                // Cleared before the delete, so the destructor's Unlist returns at once and does
                // not touch the list being compacted.
                c->listed_ = false;
                delete c;
            } else {
                r.all[w++] = c;
            }
        }
        r.all.resize(w);
    }

    static void DropAll() {
        auto& r = R();
        std::vector<Coroutine*> all;
        all.swap(r.all);
        std::erase(all, nullptr);
        // All routines are ended before any record is deleted, because a frame's destructor may
        // stop another routine through its pointer.
        for (Coroutine* c : all) End(c);
        for (Coroutine* c : all) {
            c->listed_ = false;
            delete c;
        }
        // Frames destroyed above may have started routines on objects that no longer exist; those
        // were refused. Anything else started from a destructor goes too.
        if (!r.all.empty()) DropAll();
        r.anyEnded = false;
        r.fixedPasses = 0;
        r.endPasses = 0;
    }

    static void Start(Coroutine* c, Component* host, Routine routine) {
        c->hostBlock_ = host->ref_block();
        core::detail::Retain(c->hostBlock_);
        c->host_ = host;
        c->object_ = host->gameObject();
        c->deactivations_ = c->object_->deactivation_count();
        c->root_ = std::move(routine);
        // Awaiters find the record through the promise, and Resume needs leaf_, so both are set
        // before the first run. If the routine ends in that run, the listed record still outlives
        // the call.
        c->root_.h_.promise().record = c;
        c->leaf_ = c->root_.h_;
        R().all.push_back(c);
        c->listed_ = true;
        Resume(c);
    }

    static void Stop(Coroutine* c) {
        if (c->finished_) return;
        if (c->running_) {
            c->stopRequested_ = true;
        } else {
            End(c);
        }
    }

    static Component* Host(const Coroutine* c) {
        return c->hostBlock_ && c->hostBlock_->target ? c->host_ : nullptr;
    }
    static bool Running(const Coroutine* c) { return !c->finished_; }
    // A record deleted by someone else (an Objects::Destroy on it) stops its routine and leaves the
    // list; its slot is emptied rather than erased, so a pass running over the list keeps its place.
    static void Unlist(Coroutine* c) {
        if (!c->listed_) return;
        c->listed_ = false;
        if (c->running_) {
            // Its frame is executing and will come back to this record: nothing sane can go on.
            LogError("A Coroutine was destroyed from inside its own routine; use StopCoroutine");
            std::abort();
        }
        End(c);
        for (Coroutine*& slot : R().all) {
            if (slot == c) slot = nullptr;
        }
    }
    static void Release(Coroutine* c) { core::detail::Release(c->hostBlock_); }
};

Coroutine::~Coroutine() {
    // Unlist comes first: it may destroy frames whose destructors ask for host(), which reads the
    // block released next.
    CoroutineAccess::Unlist(this);
    CoroutineAccess::Release(this);
}

Component* Coroutine::host() const { return CoroutineAccess::Host(this); }

void async::detail::Suspend(Coroutine* c, std::coroutine_handle<> leaf, Wait wait, double seconds) {
    CoroutineAccess::Suspend(c, leaf, wait, seconds);
}

void async::detail::SuspendOnPredicate(Coroutine* c, std::coroutine_handle<> leaf, bool (*check)(void*),
                                       void* pred, bool whileTrue) {
    CoroutineAccess::SuspendOnPredicate(c, leaf, check, pred, whileTrue);
}

// When a start is refused, the routine's frame is destroyed with the parameter, without having
// run.
Coroutine* StartCoroutine(Component* host, Routine routine) {
    if (!routine) {
        LogError("StartCoroutine: the routine is empty", host);
        return nullptr;
    }
    if (!host || !host->gameObject()) {
        LogError("StartCoroutine: no host component");
        return nullptr;
    }
    if (!host->gameObject()->activeInHierarchy()) {
        LogErrorFormat(host, "Coroutine couldn't be started because the game object '{}' is inactive!",
                       host->gameObject()->name());
        return nullptr;
    }
    Coroutine* c = CoroutineAccess::Make();
    CoroutineAccess::Start(c, host, std::move(routine));
    return c;
}

void StopCoroutine(Coroutine* coroutine) {
    if (coroutine) CoroutineAccess::Stop(coroutine);
}

void StopAllCoroutines(Component* host) {
    if (!host) return;
    auto& all = R().all;
    // The size is read again each time round, because ending a routine can run destructors that
    // start others. A routine calling this on its own host is only flagged and goes on to its next
    // wait.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] && all[i]->host() == host) CoroutineAccess::Stop(all[i]);
    }
}

// A routine that has asked to stop itself still counts until its next wait, since running() goes
// by finished_ alone.
int RunningCoroutineCount(const Component* host) {
    int n = 0;
    for (Coroutine* c : R().all) {
        if (c && c->running() && c->host() == host) ++n;
    }
    return n;
}

namespace async::detail {
void RunRoutines() { CoroutineAccess::Pass(Wait::None, 0); }
void RunFixedUpdateWaits() { CoroutineAccess::Pass(Wait::FixedUpdate, ++R().fixedPasses); }
void RunEndOfFrameWaits() {
    CoroutineAccess::Pass(Wait::EndOfFrame, ++R().endPasses);
    // Sweeping after the pass lets routines that ended in it be deleted in the same frame.
    CoroutineAccess::Sweep();
}
void DropRoutines() { CoroutineAccess::DropAll(); }
}  // namespace async::detail

}  // namespace vl
