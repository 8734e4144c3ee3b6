#pragma once
// The main-thread queue: work finished "elsewhere" (another thread, a simulated SDK) is posted here and
// run on the engine thread in a later frame, never inside the call that posted it.
//
// Delivery point: the AfterUpdate phase at HookOrder::kTasks. A post is delivered in the first frame that
// begins after it was made, in post order; a post made while the queue is being delivered waits for the
// next frame. Exceptions from posted work are logged and the queue goes on. Engine::Reset drops every
// queued post.
#include <functional>

namespace vl {

class MainThread {
public:
    // Thread-safe.
    static void Post(std::function<void()> fn);
    // Runs fn once at least `seconds` of unscaled time have passed since the post (and never earlier than
    // the next frame). A post from another thread counts from the frame that picks it up, so it may be
    // up to one frame late. Thread-safe.
    static void PostDelayedRealtime(float seconds, std::function<void()> fn);

    // True on the thread that runs the engine's frames (the thread that loaded the library until a
    // frame has run).
    static bool IsMainThread();
    // Posts not yet delivered, delayed ones included. Thread-safe.
    static int PendingCount();
};

}  // namespace vl
