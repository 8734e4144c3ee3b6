#pragma once
// Internal: the work this library plugs into the frame loop. AsyncHooks.cpp registers it all from one
// place so the order inside a phase does not depend on static initialisation order.
namespace vl::async_detail {

void TakeIncomingPosts();   // FrameBegin
void DeliverPosts();        // AfterUpdate, HookOrder::kTasks
void DropPosts();           // Engine::Reset

}  // namespace vl::async_detail
