#pragma once
// The pool of tween cores and the update list of root tweens, run once a frame in AfterUpdate.
#include "engine/tween/detail/TweenCore.h"

namespace vl::tween::detail {

// A fresh core from the pool, on the update list.
TweenCore* Create();
// Marks c and its children killed (their handles go stale at once); the cores go back to the pool at
// the next update. OnKill runs when fireCallbacks.
void Kill(TweenCore* c, bool fireCallbacks = true);
// Jumps a root to its end, running what that crosses (an endless tween ends at the end of this loop).
// Does nothing to a tween already complete, killed or being completed.
void CompleteNow(TweenCore* c);
// Takes c off the update list: a sequence plays it from now on.
void Unlist(TweenCore* c);

}  // namespace vl::tween::detail
