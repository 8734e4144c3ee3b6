#pragma once
// Scenes by build index and name, loaded from assets/scenes/<Name>.json. Loads are carried out at the
// end of the frame (Phase::EndOfFrame, HookOrder::kSceneActivation); an asynchronous load first takes a
// simulated time in unscaled seconds, during which its progress rises to 0.9.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace vl {

enum class LoadSceneMode : std::uint8_t { Single, Additive };

// A scene load under way. Shared by the caller and the scene manager; keep it as long as needed.
class AsyncOperation {
public:
    // 0 to 0.9 while loading, held at 0.9 while activation is not allowed, 1 once done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void set_allowSceneActivation(bool allow) { allow_ = allow; }
    // Why the load failed ("" while all is well). A failed load is done at once, with progress 1, so
    // a caller waiting on it goes on; the error is logged too.
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }
    // Called once, when the operation is done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

private:
    friend struct SceneLoads;
    std::string sceneName_;
    int buildIndex_ = -1;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    float progress_ = 0.f;
    float elapsed_ = 0.f;  // unscaled seconds of loading so far
    float duration_ = 0.f;
    bool allow_ = true;
    bool done_ = false;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
    std::shared_ptr<void> file_;  // the scene read and checked, until it is built
};

namespace SceneManager {

// The build list: scene names by build index (assets/build.json gives it at boot).
void SetBuildList(std::vector<std::string> sceneNames);
const std::vector<std::string>& BuildList();
int sceneCountInBuildSettings();
int GetBuildIndexByName(std::string_view name);        // -1 when the name is not in the list
std::string GetSceneNameByBuildIndex(int buildIndex);  // "" outside the list
// "scenes/<Name>.json" under the assets folder; "" outside the list.
std::string GetScenePathByBuildIndex(int buildIndex);

// Single mode unloads every scene but the persistent one, then builds the new scene and makes it
// active; additive mode builds it beside the others. Inside a frame the load is carried out at its
// end; outside the frame loop (boot, tests) at once. False, with the error logged, for a scene that is
// not in the build list or a file that fails to load; nothing is unloaded then.
bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
// With `error`, the error is returned there instead of logged.
bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single,
               std::string* error = nullptr);

// The file is read and checked at once (an error fails the operation then); the objects are built
// once the simulated load time has passed and activation is allowed, at the end of that frame. Loads
// run one after another in the order asked.
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                               LoadSceneMode mode = LoadSceneMode::Single);

// Unscaled seconds an asynchronous load takes before it can activate (default 0.5; 0 activates at
// the end of the frame it was asked in).
void SetSimulatedLoadSeconds(float seconds);
float SimulatedLoadSeconds();

Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
Scene* GetSceneByName(std::string_view name);  // a loaded scene; null when none
Scene* GetSceneByBuildIndex(int buildIndex);   // a loaded scene; null when none
int sceneCount();                              // loaded scenes, the persistent one not counted

// Called after a scene is built and woken (after Awake/OnEnable, before Start), in subscription order.
// Returns an id for RemoveSceneLoaded.
int AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> handler);
void RemoveSceneLoaded(int id);
// Called after a scene is unloaded (its objects destroyed), with its name and build index.
int AddSceneUnloaded(std::function<void(const std::string&, int)> handler);
void RemoveSceneUnloaded(int id);

}  // namespace SceneManager
}  // namespace vl
