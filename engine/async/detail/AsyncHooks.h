#pragma once
// Internal: the work this library plugs into the frame loop. AsyncHooks.cpp registers it all from one
// place so the order inside a phase does not depend on static initialisation order.
namespace vl::async::detail {

void TakeIncomingPosts();    // FrameBegin, before anything else
void RunFixedUpdateWaits();  // FixedStep, HookOrder::kFixedWaits
void RunRoutines();          // AfterUpdate, HookOrder::kRoutines
void RunTaskWaits();         // AfterUpdate, HookOrder::kTasks, before the posts
void DeliverPosts();         // AfterUpdate, HookOrder::kTasks
void RunEndOfFrameWaits();   // EndOfFrame, HookOrder::kEndOfFrameWaits

// Engine::Reset
void DropRoutines();
void DropTasks();
void DropPosts();

}  // namespace vl::async::detail
