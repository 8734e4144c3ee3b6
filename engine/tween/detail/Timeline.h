#pragma once
// Play: a tween or sequence put at a time of its own clock, and the guard around the user code that
// play runs.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenCore.h"

namespace vl::tween::detail {

// Loops as played: a tween inside a sequence plays endless loops once.
int LoopsOf(const TweenCore* c);
// Delay and every loop, in seconds; infinite for endless loops.
double FullDuration(const TweenCore* c);

// Puts c at time T of its own clock (delay included), writing its value and running the callbacks the
// move crosses. False when one of them killed c or moved its root elsewhere: the caller stops there.
bool Render(TweenCore* c, double T);

// Runs user code for c (a callback, a getter, a setter): an exception it throws is logged and play goes
// on. True while c is as its caller left it: not killed, and its root not sent elsewhere by a Goto,
// Restart, Rewind or Complete made inside fn (which has already played that jump).
template <class F>
bool Guarded(TweenCore* c, const char* what, F&& fn) {
    const TweenCore* root = Root(c);
    const std::uint32_t jumps = root->jumps;
    Engine::Guard(what, nullptr, std::forward<F>(fn));
    return !c->killed && root->jumps == jumps;
}
inline bool Fire(TweenCore* c, const std::function<void()>& fn, const char* what) {
    return fn ? Guarded(c, what, fn) : !c->killed;
}

}  // namespace vl::tween::detail
