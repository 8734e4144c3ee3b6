#pragma once
// The engine's frame loop and object world. One per process. Libraries (physics, routines, animation,
// scene loading) plug their work into the loop's phases with AddHook from their own .cpp files.
//
// One frame: fixed steps due (each: FixedUpdate, then the FixedStep hooks: physics step, trigger and
// collision callbacks, fixed-update waits), Update, the AfterUpdate hooks (invokes, routines, tasks, the
// main-thread queue), the Animation hooks, LateUpdate, the AfterLateUpdate hooks (cameras), then the
// EndOfFrame hooks (end-of-frame waits, deferred destroys, scene activation).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class Component;
class GameObject;
class Object;
class Scene;

enum class Phase : std::uint8_t {
    FrameBegin,
    FixedStep,
    AfterUpdate,
    Animation,
    AfterLateUpdate,
    EndOfFrame
};

// Hook orders inside a phase (lower first).
namespace HookOrder {
constexpr int kInput = 0;
constexpr int kPhysicsStep = 100;
constexpr int kPhysicsCallbacks = 200;
constexpr int kFixedWaits = 300;
constexpr int kInvokes = 100;
constexpr int kRoutines = 200;
constexpr int kTasks = 300;
constexpr int kEndOfFrameWaits = 100;
constexpr int kDestroys = 200;
constexpr int kSceneActivation = 300;
}  // namespace HookOrder

class Engine {
public:
    // Registers work for every frame. Hooks survive Reset. `name` appears in exception logs.
    static void AddHook(Phase phase, int order, std::function<void()> fn, std::string name);
    // Called by Reset after every object is gone, so a library can drop its own state.
    static void AddResetHook(std::function<void()> fn);

    // Runs one frame of `dt` unscaled seconds.
    static void Frame(float dt);
    static void RunFrames(int count, float dt);
    static void RunSeconds(float seconds, float dt);

    // Destroys every object and scene at once (no end-of-frame), resets Time and the clock to their
    // start, keeps hooks. Tests call it between cases.
    static void Reset();

    // Scenes. Objects are created in the active scene. The persistent scene always exists.
    static Scene& ActiveScene();
    static Scene& PersistentScene();
    static Scene* CreateScene(std::string name, int buildIndex);
    static void SetActiveScene(Scene* scene);
    // Destroys every root of the scene at once (OnDisable, OnDestroy) and forgets the scene.
    static void UnloadScene(Scene* scene);
    static std::vector<Scene*> LoadedScenes();  // in load order; the persistent scene last

    // Defers Awake/OnEnable while alive (nested scopes count), so a hierarchy built piece by piece
    // wakes up as a whole: objects in creation order, components in added order.
    class WakeBatch {
    public:
        WakeBatch();
        ~WakeBatch();
        WakeBatch(const WakeBatch&) = delete;
        WakeBatch& operator=(const WakeBatch&) = delete;
    };

    // Runs fn, logging an exception that escapes it with `where` and the object.
    template <class F>
    static void Guard(const char* where, const Object* context, F&& fn);

    // Internal: lifecycle plumbing used by GameObject and Component.
    static void OnComponentActivityChanged(Component* c);
    static void RegisterObject(GameObject* go);
    static void QueueDestroy(Object* obj, float delay);
    static void DestroyNow(Object* obj);
    static void RunApplicationHook(std::uint32_t mask, const std::function<void(Component*)>& call);
    static void ReportException(const char* where, const Object* context);
    static std::uint64_t NextInstanceId();
    static bool InFrame();
};

template <class F>
void Engine::Guard(const char* where, const Object* context, F&& fn) {
    try {
        fn();
    } catch (...) {
        ReportException(where, context);
    }
}

}  // namespace vl
