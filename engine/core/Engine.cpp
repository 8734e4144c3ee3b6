/*
 * Drives the object lifecycle: one Frame call advances the clocks, then runs pending Start calls,
 * fixed steps, Update, LateUpdate and the hooks registered for each phase.
 * OnComponentActivityChanged decides when Awake, OnEnable and OnDisable run outside destruction;
 * it queues new components for Start, and only after Start do they join the frame lists.
 * Objects::Destroy queues its work for the end of the frame, while DestroyImmediate, unloading and
 * Reset act at once. The shared state is function-local, so hooks can be registered during static
 * initialisation. Many loops go by index or over copies because the code they call can add or
 * remove entries.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace vl {

// ---------------------------------------------------------------- time
namespace {
struct TimeState {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    float timeScale = 1.f;
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    int frameCount = 0;
    bool inFixed = false;
};
TimeState& T() {
    static TimeState t;
    return t;
}
}  // namespace

// Inside a fixed step both delta readings return the fixed step, so the same movement code works
// in FixedUpdate and Update.
float Time::deltaTime() { return T().inFixed ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().inFixed ? T().fixedDeltaTime : T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::set_fixedDeltaTime(float s) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(s > 0.f)) {
        LogErrorFormat("Time.fixedDeltaTime must be positive; kept {}", T().fixedDeltaTime);
        return;
    }
    T().fixedDeltaTime = s;
}
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::set_maximumDeltaTime(float s) {
    if (s > 0.f) T().maximumDeltaTime = s;
}
float Time::timeScale() { return T().timeScale; }
void Time::set_timeScale(float scale) {
    if (!(scale >= 0.f)) {
        LogError("Time.timeScale must not be negative; set to 0");
        scale = 0.f;
    }
    T().timeScale = scale;
}
float Time::time() { return static_cast<float>(T().inFixed ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixed ? T().fixedTime : T().time; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixed; }
void Time::Reset() {
    // The step length is the one setting that survives a reset; time scale, maximum delta and the
    // counters return to their defaults.
    float fixed = T().fixedDeltaTime;
    T() = TimeState{};
    T().fixedDeltaTime = fixed;
}

// ---------------------------------------------------------------- engine state
// Friend-level access to the internals of components and scenes.
struct EngineAccess {
    static void RunStartsAndLists(int kind);
    static void RunPendingStarts();
    static void EnsureDefaultScenes();
    static void JoinLists(Component* c);
};

namespace {

enum ListKind { kUpdateList = 0, kFixedList = 1, kLateList = 2 };

struct HookEntry {
    int order;
    // Registration number, which breaks ties between hooks of equal order.
    std::uint64_t seq;
    std::function<void()> fn;
    std::string name;
};

struct FrameList {
    std::vector<Component*> items;
    bool dirty = false;  // needs compaction or re-sorting
    // Depth of passes now running; the list is not compacted while it is above 0.
    int iterating = 0;
};

struct InvokeEntry {
    Ref<Component> target;
    std::string name;
    double at;
    float repeat;  // <= 0: once
    bool cancelled = false;
};

struct DelayedDestroy {
    Ref<Object> target;
    double at;
};

struct State {
    // One list per Phase, indexed by its value, so the array must be as long as the enum.
    std::vector<HookEntry> hooks[6];
    std::uint64_t hookSeq = 0;
    std::vector<std::function<void()>> resetHooks;

    std::vector<std::unique_ptr<Scene>> scenes;  // load order; persistent kept separately
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    int nextSceneHandle = 1;

    FrameList lists[3];
    std::vector<Ref<Component>> pendingStart;

    std::vector<Ref<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;

    int batchDepth = 0;
    // Objects whose components wake when the batch depth returns to 0; one object may appear more
    // than once.
    std::vector<Ref<GameObject>> batched;

    std::vector<InvokeEntry> invokes;
    bool inFrame = false;
};

State& S() {
    static State s;
    return s;
}

// Reset does not touch this counter, so ids keep rising across runs and sorting by id keeps
// meaning creation order.
std::uint64_t& IdCounter() {
    static std::uint64_t id = 0;
    return id;
}

// Must keep the order of ListKind and of Component::slots_.
constexpr std::uint32_t kListMask[3] = {hooks::kUpdate, hooks::kFixedUpdate, hooks::kLateUpdate};

void AddToList(int k, Component* c, int& slot) {
    auto& l = S().lists[k];
    // A smaller id than the last entry's means the list is out of order. An empty last entry needs
    // no check, because the removal that left it already marked the list dirty.
    if (!l.items.empty() && l.items.back() && l.items.back()->GetInstanceID() > c->GetInstanceID())
        l.dirty = true;
    slot = static_cast<int>(l.items.size());
    l.items.push_back(c);
}

void RemoveFromList(int k, int& slot) {
    if (slot < 0) return;
    auto& l = S().lists[k];
    // Only empties the entry. Erasing it would shift the later ones, making their stored slots
    // wrong and a running pass skip a component.
    l.items[slot] = nullptr;
    l.dirty = true;
    slot = -1;
}

void EnsureDefaultScenes() { EngineAccess::EnsureDefaultScenes(); }

void RunHooks(Phase phase) {
    auto& list = S().hooks[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Engine::Guard(list[i].name.c_str(), nullptr, list[i].fn);
    }
}

void CollectObjects(GameObject* go, bool includeInactive, std::vector<GameObject*>& out) {
    // A destroying object, or an inactive one when those are not wanted, cuts off its whole
    // subtree.
    if (go->IsDestroying()) return;
    if (!includeInactive && !go->activeInHierarchy()) return;
    out.push_back(go);
    for (Transform* child : go->transform()->children())
        CollectObjects(child->gameObject(), includeInactive, out);
}

}  // namespace

void EngineAccess::EnsureDefaultScenes() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>();
        s.persistent->name_ = "DontDestroyOnLoad";
        s.persistent->persistent_ = true;
        s.persistent->handle_ = s.nextSceneHandle++;
    }
    if (!s.active) Engine::CreateScene("Untitled", -1);
}

void Engine::AddHook(Phase phase, int order, std::function<void()> fn, std::string name) {
    auto& list = S().hooks[static_cast<int>(phase)];
    list.push_back({order, S().hookSeq++, std::move(fn), std::move(name)});
    std::stable_sort(list.begin(), list.end(), [](const HookEntry& a, const HookEntry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
}

void Engine::AddResetHook(std::function<void()> fn) { S().resetHooks.push_back(std::move(fn)); }

std::uint64_t Engine::NextInstanceId() { return ++IdCounter(); }
bool Engine::InFrame() { return S().inFrame; }

// Call it only from inside a catch block: std::current_exception is null elsewhere.
void Engine::ReportException(const char* where, const Object* context) {
    std::string w = where ? where : "";
    if (context) {
        w += " of ";
        w += context->name();
    }
    LogException(std::current_exception(), w, context);
}

// ---------------------------------------------------------------- scenes
Scene& Engine::ActiveScene() {
    EnsureDefaultScenes();
    return *S().active;
}

Scene& Engine::PersistentScene() {
    EnsureDefaultScenes();
    return *S().persistent;
}

Scene* Engine::CreateScene(std::string name, int buildIndex) {
    auto& s = S();
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->buildIndex_ = buildIndex;
    scene->handle_ = s.nextSceneHandle++;
    Scene* raw = scene.get();
    s.scenes.push_back(std::move(scene));
    // Must come before EnsureDefaultScenes, which creates a scene when none is active and would
    // otherwise call back here without end.
    if (!s.active) s.active = raw;
    EnsureDefaultScenes();
    return raw;
}

void Engine::SetActiveScene(Scene* scene) {
    if (!scene || scene->persistent_) {
        LogError("SetActiveScene: not a loaded scene");
        return;
    }
    S().active = scene;
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene || scene->persistent_) return;
    auto roots = scene->roots_;
    for (GameObject* go : roots) DestroyNow(go);
    scene->loaded_ = false;
    auto& s = S();
    for (auto it = s.scenes.begin(); it != s.scenes.end(); ++it) {
        if (it->get() == scene) {
            if (s.active == scene) s.active = nullptr;
            s.scenes.erase(it);
            break;
        }
    }
    // The oldest remaining scene takes over. With none left, active stays null until
    // EnsureDefaultScenes makes an empty one.
    if (!s.active && !s.scenes.empty()) s.active = s.scenes.front().get();
}

std::vector<Scene*> Engine::LoadedScenes() {
    EnsureDefaultScenes();
    std::vector<Scene*> out;
    for (auto& sc : S().scenes) out.push_back(sc.get());
    out.push_back(S().persistent.get());
    return out;
}

std::vector<GameObject*> Objects::AllGameObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    for (Scene* sc : Engine::LoadedScenes()) {
        for (GameObject* go : sc->GetRootGameObjects()) CollectObjects(go, includeInactive, out);
    }
    return out;
}

// ---------------------------------------------------------------- lifecycle
Engine::WakeBatch::WakeBatch() { ++S().batchDepth; }

Engine::WakeBatch::~WakeBatch() {
    auto& s = S();
    if (--s.batchDepth > 0) return;
    // Wake in creation order; components added while waking join the end of their object's list. A
    // batch opened by a hook while this one wakes (Instantiate from Awake) collects into a fresh list
    // and wakes its objects when it closes, before the rest of this one, as a synchronous call should.
    std::vector<Ref<GameObject>> batch;
    batch.swap(s.batched);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        GameObject* go = batch[i].get();
        if (!go) continue;
        for (std::size_t k = 0; k < go->components().size(); ++k) {
            // An object listed twice does no harm, since the awoken_, live_ and startQueued_ flags
            // make a repeated call do nothing.
            OnComponentActivityChanged(go->components()[k].get());
        }
    }
}

void Engine::RegisterObject(GameObject* go) {
    if (S().batchDepth > 0) S().batched.emplace_back(go);
}

void Engine::OnComponentActivityChanged(Component* c) {
    auto& s = S();
    GameObject* go = c->gameObject_;
    if (!go || c->IsDestroying()) return;
    // While a batch is open, changes on active objects are put off, disabling included, and only
    // the state at its close counts. A component that was off, then enabled and disabled again
    // inside one batch, gets neither OnEnable nor OnDisable.
    if (s.batchDepth > 0 && go->activeInHierarchy()) {
        s.batched.emplace_back(go);
        return;
    }
    Ref<Component> keep(c);
    if (go->activeInHierarchy() && !c->awoken_) {
        // Set before the call so that a change made inside Awake can come back here without
        // running it again.
        c->awoken_ = true;
        Guard("Awake", c, [c] { c->Awake(); });
        if (!keep) return;
    }
    // Worked out after Awake, which may have disabled the component or marked it for destruction.
    bool shouldBeLive = go->activeInHierarchy() && c->enabled_ && c->awoken_ && !c->IsDestroying();
    if (shouldBeLive && !c->live_) {
        // Set before the hook, so an OnEnable that disables its own component re-enters and takes
        // the branch below.
        c->live_ = true;
        // A component joins its frame lists once it has started, so the lists never test for it.
        if (c->started_) EngineAccess::JoinLists(c);
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            s.pendingStart.emplace_back(c);
        }
        Guard("OnEnable", c, [c] { c->OnEnable(); });
    } else if (!shouldBeLive && c->live_) {
        c->live_ = false;
        for (int k = 0; k < 3; ++k) RemoveFromList(k, c->slots_[k]);
        Guard("OnDisable", c, [c] { c->OnDisable(); });
    }
}

void EngineAccess::RunPendingStarts() {
    auto& s = S();
    if (s.pendingStart.empty()) return;
    // Starts may queue more starts (objects made in Start): those run in this pass too.
    for (std::size_t i = 0; i < s.pendingStart.size(); ++i) {
        Component* c = s.pendingStart[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;  // a disabled one is queued again when enabled
        c->started_ = true;
        Engine::Guard("Start", c, [c] { c->Start(); });
        // Start may have destroyed or disabled the component. If it switched itself off and on
        // again it has already joined, and the slot test in JoinLists keeps it from being added
        // twice.
        if (s.pendingStart[i] && c->live_) JoinLists(c);
    }
    s.pendingStart.clear();
}

void EngineAccess::JoinLists(Component* c) {
    for (int k = 0; k < 3; ++k) {
        if ((c->hookMask_ & kListMask[k]) && c->slots_[k] < 0) AddToList(k, c, c->slots_[k]);
    }
}

void EngineAccess::RunStartsAndLists(int k) {
    auto& l = S().lists[k];
    // Compaction moves entries, so it waits until no pass is running on this list and then
    // rewrites the slots; with stale slots RemoveFromList would clear the wrong entry.
    if (l.dirty && l.iterating == 0) {
        std::erase(l.items, nullptr);
        std::stable_sort(l.items.begin(), l.items.end(),
                         [](Component* a, Component* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        for (std::size_t i = 0; i < l.items.size(); ++i) l.items[i]->slots_[k] = static_cast<int>(i);
        l.dirty = false;
    }
    ++l.iterating;
    // With the count fixed here, components that join during the pass sit past it and wait for the
    // next one.
    const std::size_t n = l.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = l.items[i];
        if (!c) continue;
        try {
            switch (k) {
                case kUpdateList:
                    c->Update();
                    break;
                case kFixedList:
                    c->FixedUpdate();
                    break;
                default:
                    c->LateUpdate();
                    break;
            }
        } catch (...) {
            Engine::ReportException(k == kUpdateList  ? "Update"
                                    : k == kFixedList ? "FixedUpdate"
                                                      : "LateUpdate",
                                    c);
        }
    }
    --l.iterating;
}

void Engine::QueueDestroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0.f) {
        // A delayed object is not marked yet and behaves normally until its moment on the scaled
        // clock.
        S().delayedDestroys.push_back({Ref<Object>(obj), Time::timeAsDouble() + delay});
        return;
    }
    // The mark keeps an object from being queued twice.
    if (obj->destroying_) return;
    obj->destroying_ = true;
    S().destroyQueue.emplace_back(obj);
}

// Runs OnDisable on live components, then OnDestroy on those that had Awake, then deletes. For a
// GameObject the children are finished first, and its own components all get OnDisable before the
// first OnDestroy.
void Engine::DestroyNow(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        go->destroying_ = true;
        // Children first, each whole.
        auto children = go->transform()->children();
        for (Transform* child : children) DestroyNow(child->gameObject());
        // Marking them all before the first hook means that sibling components already report
        // themselves as not active and enabled inside an OnDisable.
        for (auto& c : go->components_) {
            c->destroying_ = true;
        }
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->live_) {
                c->live_ = false;
                for (int k = 0; k < 3; ++k) RemoveFromList(k, c->slots_[k]);
                Guard("OnDisable", c, [c] { c->OnDisable(); });
            }
        }
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
        }
        go->transform()->DetachFromParent();
        delete go;
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c) {
        delete obj;
        return;
    }
    GameObject* go = c->gameObject_;
    if (go && go->transform() == c) {
        LogError("Destroying the Transform is not allowed; destroy the GameObject instead", go);
        // QueueDestroy may have set the mark; unless cleared, the surviving Transform would go on
        // counting as destroying.
        c->destroying_ = false;
        return;
    }
    c->destroying_ = true;
    if (c->live_) {
        c->live_ = false;
        for (int k = 0; k < 3; ++k) RemoveFromList(k, c->slots_[k]);
        Guard("OnDisable", c, [c] { c->OnDisable(); });
    }
    if (c->awoken_) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    if (go) {
        auto& comps = go->components_;
        for (auto it = comps.begin(); it != comps.end(); ++it) {
            if (it->get() == c) {
                comps.erase(it);  // deletes c
                return;
            }
        }
    }
    delete c;
}

static void ProcessDestroys() {
    auto& s = S();
    const double now = Time::timeAsDouble();
    for (std::size_t i = 0; i < s.delayedDestroys.size();) {
        if (s.delayedDestroys[i].at <= now) {
            // Goes through the queue below and so is destroyed in this same pass.
            if (Object* o = s.delayedDestroys[i].target.get()) Engine::QueueDestroy(o, 0.f);
            s.delayedDestroys.erase(s.delayedDestroys.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // A destroy hook may destroy more: keep going until the queue is empty.
    while (!s.destroyQueue.empty()) {
        auto batch = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& r : batch) {
            // The reference is empty when an earlier entry of the batch, such as a parent, already
            // took the object with it.
            if (Object* o = r.get()) Engine::DestroyNow(o);
        }
    }
}

// ---------------------------------------------------------------- invokes
static void ProcessInvokes() {
    auto& s = S();
    if (s.invokes.empty()) return;
    const double now = Time::timeAsDouble();
    // Calls added by a receiver lie past this count and wait for the next frame, even with delay
    // 0.
    const std::size_t n = s.invokes.size();
    for (std::size_t i = 0; i < n && i < s.invokes.size(); ++i) {
        InvokeEntry& e = s.invokes[i];
        if (e.cancelled || e.at > now) continue;
        Component* c = e.target.get();
        if (!c) {
            e.cancelled = true;
            continue;
        }
        // Copied because the receiver may add an invoke, which can move the entries; e must not be
        // used after the call.
        std::string name = e.name;
        if (e.repeat > 0.f) {
            // An entry runs at most once per frame. Due at 1.0 with repeat 0.1 and the time at
            // 1.25, it runs once, becomes due at 1.1 and runs again next frame.
            e.at += e.repeat;
        } else {
            // Marked before the call, so inside its own receiver this entry no longer counts for
            // IsInvoking.
            e.cancelled = true;
        }
        Engine::Guard("Invoke", c, [c, &name] { c->CallReceiver(name, {}); });
    }
    std::erase_if(s.invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void Component::Invoke(std::string_view name, float delay) { InvokeRepeating(name, delay, 0.f); }

void Component::InvokeRepeating(std::string_view name, float delay, float repeatRate) {
    if (!HasReceiver(name)) {
        LogErrorFormat(this, "Trying to Invoke method: {}.{} couldn't be called.", this->name(), name);
        return;
    }
    // A negative delay counts as 0, and a repeatRate of 0 or less makes it a single call.
    S().invokes.push_back(
        {Ref<Component>(this), std::string(name), Time::timeAsDouble() + std::max(0.f, delay), repeatRate});
}

void Component::CancelInvoke() {
    for (auto& e : S().invokes) {
        // Only marks the entry, because a receiver may cancel while ProcessInvokes is walking the
        // list; that pass erases it at its end.
        if (e.target.get() == this) e.cancelled = true;
    }
}

void Component::CancelInvoke(std::string_view name) {
    for (auto& e : S().invokes) {
        if (e.target.get() == this && e.name == name) e.cancelled = true;
    }
}

bool Component::IsInvoking(std::string_view name) const {
    for (auto& e : S().invokes) {
        if (!e.cancelled && e.target.get() == this && e.name == name) return true;
    }
    return false;
}

// ---------------------------------------------------------------- frame
namespace {
// Puts invokes and queued destruction into the frame during static initialisation. Reset keeps the
// hook lists, so registering once is enough.
struct CoreHooks {
    CoreHooks() {
        Engine::AddHook(Phase::AfterUpdate, HookOrder::kInvokes, ProcessInvokes, "Invoke");
        Engine::AddHook(Phase::EndOfFrame, HookOrder::kDestroys, ProcessDestroys, "Destroy");
    }
};
const CoreHooks coreHooks;
}  // namespace

void Engine::Frame(float dt) {
    // Negative and NaN steps both become 0, so the clocks cannot run backwards.
    if (!(dt >= 0.f)) dt = 0.f;
    EnsureDefaultScenes();
    auto& s = S();
    auto& t = T();
    s.inFrame = true;
    t.unscaledDeltaTime = dt;
    // With the default maximum and scale 1, a frame of 0.5 s adds 0.333 s of scaled time but 0.5 s
    // of unscaled time. The cap also limits how many fixed steps one long frame can cause.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    t.realtime += dt;
    ++t.frameCount;
    Clock::Tick(dt);

    RunHooks(Phase::FrameBegin);
    EngineAccess::RunPendingStarts();

    // Fixed steps due by the new scaled time; a tiny tolerance keeps 0.02 steps from drifting.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-7) {
        // The remainder carries over: 0.05 s from a fresh start runs two steps of 0.02, and 0.01
        // waits for the next frame.
        t.fixedTime += t.fixedDeltaTime;
        t.inFixed = true;
        EngineAccess::RunStartsAndLists(kFixedList);
        RunHooks(Phase::FixedStep);
        t.inFixed = false;
    }

    // A second pass for components made during the fixed steps, so that Start precedes their first
    // Update. One made in Update starts next frame and gets no LateUpdate in this one.
    EngineAccess::RunPendingStarts();
    EngineAccess::RunStartsAndLists(kUpdateList);
    RunHooks(Phase::AfterUpdate);
    RunHooks(Phase::Animation);
    EngineAccess::RunStartsAndLists(kLateList);
    RunHooks(Phase::AfterLateUpdate);
    RunHooks(Phase::EndOfFrame);
    s.inFrame = false;
}

void Engine::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void Engine::RunSeconds(float seconds, float dt) {
    if (!(dt > 0.f)) return;
    // Rounds to the nearest whole frame: 1 second at 0.3 runs 3 frames, which is 0.9 s.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    RunFrames(frames, dt);
}

void Engine::Reset() {
    auto& s = S();
    // Roots of every scene, the persistent one too, at once.
    for (Scene* sc : LoadedScenes()) {
        auto roots = sc->roots_;
        for (GameObject* go : roots) DestroyNow(go);
    }
    s.scenes.clear();
    s.persistent.reset();
    s.active = nullptr;
    for (auto& l : s.lists) {
        l.items.clear();
        l.dirty = false;
    }
    s.pendingStart.clear();
    s.destroyQueue.clear();
    s.delayedDestroys.clear();
    s.batched.clear();
    s.batchDepth = 0;
    s.invokes.clear();
    Time::Reset();
    Clock::ResetToWallClock();
    // Runs after the scenes, queues and clocks are cleared, so a reset hook finds none of the old
    // objects.
    for (auto& fn : s.resetHooks) Guard("Reset", nullptr, fn);
    EnsureDefaultScenes();
}

void Engine::RunApplicationHook(std::uint32_t mask, const std::function<void(Component*)>& call) {
    for (GameObject* go : Objects::AllGameObjects(false)) {
        // A handler may destroy its own object; the reference then turns empty and ends the inner
        // loop. The component count is read again each round because handlers may add some.
        Ref<GameObject> keep(go);
        for (std::size_t i = 0; keep && i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if ((c->hook_mask() & mask) && c->isActiveAndEnabled()) {
                Guard("application hook", c, [&] { call(c); });
            }
        }
    }
}

// ---------------------------------------------------------------- Objects
void Objects::Destroy(Object* obj, float delay) { Engine::QueueDestroy(obj, delay); }
void Objects::DestroyImmediate(Object* obj) { Engine::DestroyNow(obj); }

}  // namespace vl
