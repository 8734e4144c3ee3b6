#include "engine/async/detail/AsyncHooks.h"

#include "engine/core/Engine.h"

namespace vl::async::detail {
namespace {

// Posts are picked up before anything else in the frame, so whatever the frame's own code posts waits
// for the next one.
constexpr int kTakePostsOrder = -1000;

struct Registration {
    Registration() {
        Engine::AddHook(Phase::FrameBegin, kTakePostsOrder, TakeIncomingPosts, "MainThread");
        Engine::AddHook(Phase::FixedStep, HookOrder::kFixedWaits, RunFixedUpdateWaits, "WaitForFixedUpdate");
        Engine::AddHook(Phase::AfterUpdate, HookOrder::kRoutines, RunRoutines, "Coroutines");
        Engine::AddHook(Phase::AfterUpdate, HookOrder::kTasks, RunTaskWaits, "Tasks");
        Engine::AddHook(Phase::AfterUpdate, HookOrder::kTasks, DeliverPosts, "MainThread");
        Engine::AddHook(Phase::EndOfFrame, HookOrder::kEndOfFrameWaits, RunEndOfFrameWaits,
                        "WaitForEndOfFrame");
        // Routines first: their frames may hold tasks, and both may hold posts' captures.
        Engine::AddResetHook([] {
            DropRoutines();
            DropTasks();
            DropPosts();
        });
    }
};
const Registration registration;

}  // namespace
}  // namespace vl::async::detail
