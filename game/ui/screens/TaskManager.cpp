/*
 * Runs a step routine as a coroutine hosted on a scene object. Start launches CallWrapper, which
 * waits a frame, sits out a pause, awaits the routine and calls End; Stop reaches End directly.
 * End raises the state's Finished, which Task passes on through its own event.
 */
#include "game/ui/screens/TaskManager.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace ScreenMgr::Tasks {

VL_COMPONENT(TaskManager, );

TaskManager& TaskManager::Get() {
    if (!singleton) {
        vl::GameObject* go = vl::GameObject::Create("TaskManager");
        singleton = go->AddComponent<TaskManager>();
    }
    return *singleton;
}

std::shared_ptr<TaskState> TaskManager::CreateTask(vl::Routine routine) {
    auto state = std::make_shared<TaskState>(std::move(routine));
    // Held weakly, as a shared pointer to itself would keep the state alive for good. Start locks
    // it to give the running wrapper its own share.
    state->self_ = state;
    return state;
}

void TaskState::Start() {
    if (running) return;
    running = true;
    wrapper = vl::StartCoroutine(&TaskManager::Get(), CallWrapper(self_.lock()));
}

void TaskState::Stop() {
    if (!running) return;
    stopped = true;
    // The routine's frame (and any nested one) goes at once; the end is told now, not at a next turn
    // the stopped routine will never have.
    if (vl::Coroutine* c = wrapper.get()) vl::StopCoroutine(c);
    End();
}

void TaskState::End() {
    // Cleared before Finished is raised, so handlers already see the task as not running.
    running = false;
    wrapper.reset();
    Finished(stopped);
}

vl::Routine TaskState::CallWrapper(std::shared_ptr<TaskState> self) {
    co_await vl::NextFrame{};
    while (self->running && self->paused) co_await vl::NextFrame{};
    if (self->running) co_await self->coroutine;
    if (self->running) self->End();
}

Task::Task(vl::Routine routine, bool autoStart) : task_(TaskManager::CreateTask(std::move(routine))) {
    // Subscribed before the start, so that no end can be missed.
    link_ = task_->Finished.Subscribe([this](bool manual) { finished_(manual); });
    if (autoStart) Start();
}

}  // namespace ScreenMgr::Tasks
