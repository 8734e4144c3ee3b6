/*
 * Keeps the pause, focus and quit state in one function-local object and turns each change into
 * calls, first to the registered listeners and then to components that override the matching hook.
 * The state is written before anyone is told, so a listener reads the new value, and setting the
 * same value again from inside a listener returns at once. Platform, version and data path are
 * plain settings in the same object; ResetQuit leaves them and the listeners in place.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace vl {
namespace {

struct Listener {
    int id;
    int kind;  // 0 pause, 1 focus, 2 quit
    std::function<void(bool)> fn;
    std::function<void()> quit;
};

struct AppState {
    std::vector<Listener> listeners;
    int nextId = 1;
    bool paused = false;
    bool focused = true;
    bool quit = false;
    RuntimePlatform platform = RuntimePlatform::Android;
    int androidApiLevel = 34;
    std::string dataPath;
    std::string version = "1.0.0";
};

AppState& A() {
    static AppState a;
    return a;
}

std::string DefaultDataPath() {
    // An empty variable counts as unset. With XDG_DATA_HOME=/data the result is /data/vaultline.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vaultline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/vaultline";
    return "./vaultline-data";
}

void Deliver(int kind, bool value) {
    auto copy = A().listeners;  // a listener may add or remove listeners
    // A listener removed during delivery is still called this time, and one added waits for the
    // next change.
    for (auto& l : copy) {
        if (l.kind != kind) continue;
        Engine::Guard("application listener", nullptr, [&] {
            if (kind == 2) {
                l.quit();
            } else {
                l.fn(value);
            }
        });
    }
}

}  // namespace

namespace Application {

// Ids come from one counter shared by the three kinds and are not reused, so RemoveListener needs
// only the number.
int AddPauseListener(std::function<void(bool)> fn) {
    int id = A().nextId++;
    A().listeners.push_back({id, 0, std::move(fn), {}});
    return id;
}
int AddFocusListener(std::function<void(bool)> fn) {
    int id = A().nextId++;
    A().listeners.push_back({id, 1, std::move(fn), {}});
    return id;
}
int AddQuitListener(std::function<void()> fn) {
    int id = A().nextId++;
    A().listeners.push_back({id, 2, {}, std::move(fn)});
    return id;
}
void RemoveListener(int id) {
    std::erase_if(A().listeners, [id](const Listener& l) { return l.id == id; });
}

void SetPaused(bool paused) {
    if (A().paused == paused) return;
    A().paused = paused;
    Deliver(0, paused);
    Engine::RunApplicationHook(hooks::kApplicationPause,
                               [paused](Component* c) { c->OnApplicationPause(paused); });
}

void SetFocused(bool focused) {
    if (A().focused == focused) return;
    A().focused = focused;
    Deliver(1, focused);
    Engine::RunApplicationHook(hooks::kApplicationFocus,
                               [focused](Component* c) { c->OnApplicationFocus(focused); });
}

bool isPaused() { return A().paused; }
bool isFocused() { return A().focused; }

void Quit() {
    // The flag stays set until ResetQuit, so a second Quit reaches nobody, even when a quit
    // listener makes it.
    if (A().quit) return;
    A().quit = true;
    Deliver(2, false);
    Engine::RunApplicationHook(hooks::kApplicationQuit, [](Component* c) { c->OnApplicationQuit(); });
}

bool quitRequested() { return A().quit; }
// Restores the flags without telling listeners or components.
void ResetQuit() {
    A().quit = false;
    A().paused = false;
    A().focused = true;
}

RuntimePlatform platform() { return A().platform; }
void SetPlatform(RuntimePlatform p) { A().platform = p; }

int androidApiLevel() { return A().platform == RuntimePlatform::Android ? A().androidApiLevel : 0; }
void SetAndroidApiLevel(int level) { A().androidApiLevel = level; }

const std::string& persistentDataPath() {
    // The default is looked up on first use; storing an empty path makes the next call look it up
    // again.
    if (A().dataPath.empty()) A().dataPath = DefaultDataPath();
    return A().dataPath;
}
void SetPersistentDataPath(std::string path) { A().dataPath = std::move(path); }

const std::string& version() { return A().version; }
void SetVersion(std::string v) { A().version = std::move(v); }

}  // namespace Application
}  // namespace vl
