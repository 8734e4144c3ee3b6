/*
 * Turns a build index or scene name into a load that is queued or built at once, and keeps the
 * handlers told of loaded and unloaded scenes. A request reads and checks the scene file straight
 * away, then waits in the queue held by the shared State. A hook at frame begin adds time to the
 * front operation, and a hook at end of frame builds the operations that are due, in the order
 * asked. A synchronous load outside a frame skips the queue. Success and failure both end in
 * Finish, which runs the completion callbacks.
 */
#include "engine/data/SceneManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Builder.h"
#include "engine/data/Loader.h"
#include "engine/data/Resources.h"
#include "engine/data/ResourcesInternal.h"
#include "engine/text/Excerpt.h"

namespace vl {

// A friend of AsyncOperation, so the steps of a load can write its private fields while callers
// see just the public ones.
struct SceneLoads {
    static void Fail(AsyncOperation& op, std::string error);
    static void Finish(AsyncOperation& op);
    static void Build(AsyncOperation& op);
    static void Advance();
    static void Activate();
    static std::shared_ptr<AsyncOperation> Request(int buildIndex, LoadSceneMode mode, float duration,
                                                   bool immediate);
};

namespace {

// Ids count up from 1 and are not reused, so removing an id twice does no harm. The loaded and
// unloaded lists count separately: id 1 can exist in both, and must go back to the matching Remove
// function.
template <class F>
struct Handlers {
    std::vector<std::pair<int, F>> list;
    int next = 1;
    int Add(F f) {
        list.emplace_back(next, std::move(f));
        return next++;
    }
    void Remove(int id) {
        std::erase_if(list, [id](const auto& e) { return e.first == id; });
    }
};

struct State {
    std::vector<std::string> buildList;
    float loadSeconds = 0.5f;
    // Shares ownership, so a load goes on even when the caller drops the pointer it was given.
    std::deque<std::shared_ptr<AsyncOperation>> queue;
    Handlers<std::function<void(Scene*, LoadSceneMode)>> loaded;
    Handlers<std::function<void(const std::string&, int)>> unloaded;
    bool quiet = false;  // errors of this request go to the caller only
};

// Built on first use, so it is ready whichever static initialiser or hook asks first.
State& S() {
    static State s;
    return s;
}

struct Hooks {
    Hooks() {
        // Loading time is counted at the start of the frame, so an operation asked for in frame N has
        // its first share of progress in frame N+1, as a load that runs in the background would.
        Engine::AddHook(Phase::FrameBegin, 500, &SceneLoads::Advance, "Scene loading");
        Engine::AddHook(Phase::EndOfFrame, HookOrder::kSceneActivation, &SceneLoads::Activate,
                        "Scene activation");
        // A reset drops the waiting loads but keeps the build list, the handlers and the simulated
        // load time.
        Engine::AddResetHook([] { S().queue.clear(); });
    }
};
// Constructing this object during static initialisation is what registers the hooks.
const Hooks hooks;

// Three scenes give "build indices 0 to 2". The empty list has its own text because size() - 1
// would wrap round to a huge unsigned number.
std::string BuildListText() {
    return S().buildList.empty() ? std::string("the build list is empty")
                                 : "build indices 0 to " + std::to_string(S().buildList.size() - 1);
}

}  // namespace

// An empty function is ignored. On a finished operation the callback runs before this returns and
// is not stored.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (!fn) return;
    if (done_) {
        Engine::Guard("AsyncOperation.completed", nullptr, [&] { fn(*this); });
        return;
    }
    completed_.push_back(std::move(fn));
}

// The operation is marked done before the callbacks run, so one that calls OnCompleted again is
// served at once. The list is moved out first, so each callback runs once and the loop does not
// walk a vector that is changing.
void SceneLoads::Finish(AsyncOperation& op) {
    op.done_ = true;
    op.progress_ = 1.f;
    op.file_.reset();
    auto callbacks = std::move(op.completed_);
    op.completed_.clear();
    for (auto& fn : callbacks) Engine::Guard("AsyncOperation.completed", nullptr, [&] { fn(op); });
}

// The error is stored before Finish, so completion callbacks can already read it.
void SceneLoads::Fail(AsyncOperation& op, std::string error) {
    op.error_ = std::move(error);
    if (!S().quiet) LogError(op.error_);
    Finish(op);
}

// Returns an operation in each case: failed, already built, or waiting in the queue. The name and
// parsed file are taken now, so a later SetBuildList does not affect a queued load.
std::shared_ptr<AsyncOperation> SceneLoads::Request(int buildIndex, LoadSceneMode mode, float duration,
                                                    bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    op->mode_ = mode;
    op->duration_ = std::max(0.f, duration);
    const auto& list = S().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Fail(*op, "LoadScene: build index " + std::to_string(buildIndex) + " is not in the build list (" +
                      BuildListText() + ")");
        return op;
    }
    op->sceneName_ = list[static_cast<std::size_t>(buildIndex)];
    const std::string rel = SceneManager::GetScenePathByBuildIndex(buildIndex);
    const std::string path = Resources::Root() + "/" + rel;
    std::string text, error;
    bool missing = false;
    if (!data::ReadDataFile(path, text, error, missing)) {
        if (missing)
            Fail(*op, "LoadScene: scene " + QuotedExcerpt(op->sceneName_) +
                          " is in the build list but its file " + PathExcerpt(path) + " is missing");
        else
            Fail(*op, "LoadScene: scene " + QuotedExcerpt(op->sceneName_) + ": " + error);
        return op;
    }
    try {
        // Held as shared_ptr<void> so that the header need not know FileDesc; the pointer still
        // remembers how to delete it. Build casts it back.
        op->file_ = std::shared_ptr<data::FileDesc>(data::ReadScene(text, rel));
    } catch (const data::DataError& e) {
        Fail(*op, std::string("LoadScene: ") + e.what());
        return op;
    }
    if (immediate) {
        Build(*op);
    } else {
        S().queue.push_back(op);
    }
    return op;
}

// Builds the new scene first and unloads the old ones after, so a file that fails to build leaves
// the old scenes loaded.
void SceneLoads::Build(AsyncOperation& op) {
    auto& file = *std::static_pointer_cast<data::FileDesc>(op.file_);
    Scene* previous = &Engine::ActiveScene();
    std::vector<Scene*> old;
    if (op.mode_ == LoadSceneMode::Single) {
        // Collected before the new scene is created, so the new one cannot end up in the list to
        // unload.
        for (Scene* s : Engine::LoadedScenes()) {
            if (!s->isPersistent()) old.push_back(s);
        }
    }
    Scene* scene = Engine::CreateScene(op.sceneName_, op.buildIndex_);
    {
        // The new objects are all made before the old scene goes, and wake only after it has gone:
        // last scene's singletons are empty when the new ones wake.
        Engine::WakeBatch batch;
        Engine::SetActiveScene(scene);
        data::Builder builder;
        try {
            builder.BuildFile(file, nullptr);
        } catch (const std::exception& e) {
            // The half-built objects and their scene go first, then the former active scene is put
            // back if it is still loaded. Its pointer is compared with the loaded list before use.
            builder.Undo();
            Engine::UnloadScene(scene);
            auto loaded = Engine::LoadedScenes();
            if (std::find(loaded.begin(), loaded.end(), previous) != loaded.end())
                Engine::SetActiveScene(previous);
            Fail(op, "LoadScene(" + QuotedExcerpt(op.sceneName_) + "): " + e.what());
            return;
        }
        for (Scene* s : old) {
            // Name and index are copied because the handlers need them after the scene has gone.
            std::string name = s->name();
            int index = s->buildIndex();
            Engine::UnloadScene(s);
            // Handlers are called from a copy, so one may subscribe or unsubscribe during the
            // loop; the change counts from the next unload.
            auto handlers = S().unloaded.list;
            for (auto& h : handlers) Engine::Guard("sceneUnloaded", nullptr, [&] { h.second(name, index); });
        }
    }
    // The new scene is active while it is built and woken; an additive load then hands the active
    // place back.
    if (op.mode_ == LoadSceneMode::Additive && previous != scene) {
        auto loaded = Engine::LoadedScenes();
        if (std::find(loaded.begin(), loaded.end(), previous) != loaded.end())
            Engine::SetActiveScene(previous);
    }
    LogFormat("Scene loaded: {} (build index {}, {} root objects)", QuotedExcerpt(op.sceneName_),
              op.buildIndex_, scene->rootCount());
    // Set before the sceneLoaded handlers so they see a finished operation. The completion
    // callbacks come after them, in Finish.
    op.progress_ = 1.f;
    op.done_ = true;
    auto handlers = S().loaded.list;
    for (auto& h : handlers) Engine::Guard("sceneLoaded", nullptr, [&] { h.second(scene, op.mode_); });
    Finish(op);
}

// Time goes to the front operation alone, so a second load starts counting once the first has left
// the queue. With a duration of 0.5, 0.2 seconds elapsed give a share of 0.4 and a progress of
// 0.36. A zero duration counts as a full share, which avoids dividing by zero.
void SceneLoads::Advance() {
    auto& q = S().queue;
    if (q.empty()) return;
    AsyncOperation& op = *q.front();
    op.elapsed_ += Time::unscaledDeltaTime();
    float share = op.duration_ > 0.f ? std::min(1.f, op.elapsed_ / op.duration_) : 1.f;
    op.progress_ = 0.9f * share;
}

// Builds due operations until the front one must wait. One whose activation is not allowed also
// holds back those behind it, synchronous loads asked for inside a frame included.
void SceneLoads::Activate() {
    auto& q = S().queue;
    while (!q.empty()) {
        std::shared_ptr<AsyncOperation> op = q.front();
        if (op->done_) {
            q.pop_front();
            continue;
        }
        if (op->elapsed_ < op->duration_) return;
        op->progress_ = 0.9f;
        if (!op->allow_) return;
        // Removed before Build, whose callbacks may add to the queue; the local pointer keeps the
        // operation alive. A load of zero duration added there is reached by this same loop.
        q.pop_front();
        Build(*op);
    }
}

namespace SceneManager {

void SetBuildList(std::vector<std::string> sceneNames) { S().buildList = std::move(sceneNames); }
const std::vector<std::string>& BuildList() { return S().buildList; }
int sceneCountInBuildSettings() { return static_cast<int>(S().buildList.size()); }

// The match is exact, and a name listed twice gives its lowest index.
int GetBuildIndexByName(std::string_view name) {
    const auto& l = S().buildList;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (l[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string GetSceneNameByBuildIndex(int buildIndex) {
    const auto& l = S().buildList;
    return buildIndex >= 0 && buildIndex < static_cast<int>(l.size())
               ? l[static_cast<std::size_t>(buildIndex)]
               : std::string();
}

// A scene "Lobby" gives "scenes/Lobby.json"; Request puts the assets root in front.
std::string GetScenePathByBuildIndex(int buildIndex) {
    std::string name = GetSceneNameByBuildIndex(buildIndex);
    return name.empty() ? name : "scenes/" + name + ".json";
}

namespace {
// An unknown name gives a failed operation whose build index stays -1.
std::shared_ptr<AsyncOperation> RequestByName(std::string_view name, LoadSceneMode mode, float duration,
                                              bool immediate) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        auto op = std::make_shared<AsyncOperation>();
        SceneLoads::Fail(*op, "LoadScene: scene " + QuotedExcerpt(name) + " is not in the build list (" +
                                  BuildListText() + ")");
        return op;
    }
    return SceneLoads::Request(index, mode, duration, immediate);
}
}  // namespace

// Outside a frame, true means the scene is built. Inside one it means the file was read and the
// load queued.
bool LoadScene(int buildIndex, LoadSceneMode mode) {
    auto op = SceneLoads::Request(buildIndex, mode, 0.f, !Engine::InFrame());
    return op->error().empty();
}

// The quiet flag covers just this call. A queued load is built after the flag is cleared, so an
// error from that step is logged and does not reach `error`.
bool LoadScene(std::string_view name, LoadSceneMode mode, std::string* error) {
    if (!error) return RequestByName(name, mode, 0.f, !Engine::InFrame())->error().empty();
    // The error goes to the caller, not to the log.
    S().quiet = true;
    auto op = RequestByName(name, mode, 0.f, !Engine::InFrame());
    S().quiet = false;
    *error = op->error();
    return error->empty();
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return SceneLoads::Request(buildIndex, mode, S().loadSeconds, false);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return RequestByName(name, mode, S().loadSeconds, false);
}

// Negative numbers and NaN become 0. Loads already queued keep the duration they were given.
void SetSimulatedLoadSeconds(float seconds) { S().loadSeconds = seconds > 0.f ? seconds : 0.f; }
float SimulatedLoadSeconds() { return S().loadSeconds; }

Scene* GetActiveScene() { return &Engine::ActiveScene(); }

bool SetActiveScene(Scene* scene) {
    auto loaded = Engine::LoadedScenes();
    if (!scene || scene->isPersistent() || std::find(loaded.begin(), loaded.end(), scene) == loaded.end()) {
        LogError("SceneManager.SetActiveScene: not a loaded scene");
        return false;
    }
    Engine::SetActiveScene(scene);
    return true;
}

Scene* GetSceneByName(std::string_view name) {
    for (Scene* s : Engine::LoadedScenes()) {
        if (!s->isPersistent() && s->name() == name) return s;
    }
    return nullptr;
}

Scene* GetSceneByBuildIndex(int buildIndex) {
    if (buildIndex < 0) return nullptr;
    for (Scene* s : Engine::LoadedScenes()) {
        if (!s->isPersistent() && s->buildIndex() == buildIndex) return s;
    }
    return nullptr;
}

// Subtracts the persistent scene, which LoadedScenes includes.
int sceneCount() { return static_cast<int>(Engine::LoadedScenes().size()) - 1; }

int AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> handler) {
    return S().loaded.Add(std::move(handler));
}
void RemoveSceneLoaded(int id) { S().loaded.Remove(id); }
int AddSceneUnloaded(std::function<void(const std::string&, int)> handler) {
    return S().unloaded.Add(std::move(handler));
}
void RemoveSceneUnloaded(int id) { S().unloaded.Remove(id); }

}  // namespace SceneManager
}  // namespace vl
