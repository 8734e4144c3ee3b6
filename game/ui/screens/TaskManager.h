#pragma once
// The screen queue's step runner. A Task wraps one step routine; the TaskManager component hosts the
// routine that runs every started task. A started task waits one frame, then runs its routine (nested
// waits included) to its end, then raises Finished. Engine thread only.
#include <functional>
#include <memory>

#include "engine/async/Event.h"
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ScreenMgr::Tasks {

class TaskManager;

// What one task is: its routine and flags, shared by the Task handle and the routine that runs it.
struct TaskState {
    vl::Routine coroutine;
    bool running = false;
    bool paused = false;
    bool stopped = false;
    vl::Event<bool> Finished;  // true when stopped by hand
    vl::Ref<vl::Coroutine> wrapper;

    explicit TaskState(vl::Routine routine) : coroutine(std::move(routine)) {}
    // A task whose host went with its scene counts as ended.
    bool IsRunning() const { return running && static_cast<bool>(wrapper); }
    bool IsPaused() const { return paused; }
    void Pause() { paused = true; }
    void Unpause() { paused = false; }
    void Start();
    void Stop();

private:
    static vl::Routine CallWrapper(std::shared_ptr<TaskState> self);
    void End();
    std::weak_ptr<TaskState> self_;
    friend class TaskManager;
};

class TaskManager final : public vl::Component {
public:
    // Made on first use as a new object "TaskManager" (not kept across scene loads: made again after a
    // scene change has destroyed it).
    inline static vl::Ref<TaskManager> singleton;

    static TaskManager& Get();
    static std::shared_ptr<TaskState> CreateTask(vl::Routine routine);
};

class Task {
public:
    // `autoStart`: start at once.
    explicit Task(vl::Routine routine, bool autoStart = true);

    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    bool Running() const { return task_->IsRunning(); }
    bool Paused() const { return task_->paused; }
    void Start() { task_->Start(); }
    // Ends the task at once; Finished(true) is raised.
    void Stop() { task_->Stop(); }
    // Holds the task before its routine begins; once the routine runs, its own waits pace it.
    void Pause() { task_->Pause(); }
    void Unpause() { task_->Unpause(); }
    vl::Event<bool>& Finished() { return finished_; }

private:
    std::shared_ptr<TaskState> task_;
    vl::Event<bool> finished_;
    vl::Connection link_;
};

}  // namespace ScreenMgr::Tasks
