#include "engine/async/AsyncHooks.h"

#include "engine/core/Engine.h"

namespace vl::async_detail {
namespace {

// Posts are picked up before anything else in the frame, so whatever the frame's own code posts waits
// for the next one.
constexpr int kTakePostsOrder = -1000;

struct Registration {
    Registration() {
        Engine::AddHook(Phase::FrameBegin, kTakePostsOrder, TakeIncomingPosts, "MainThread");
        Engine::AddHook(Phase::AfterUpdate, HookOrder::kTasks, DeliverPosts, "MainThread");
        Engine::AddResetHook([] { DropPosts(); });
    }
};
const Registration registration;

}  // namespace
}  // namespace vl::async_detail
