#pragma once
// The application's life as a phone delivers it: pause, focus and quit. Headless these are injected
// (by tests, the input script or the runner); engine libraries listen here, components get the
// OnApplicationPause/OnApplicationFocus/OnApplicationQuit hooks.
#include <functional>
#include <string>

namespace vl {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

namespace Application {
// Listener ids are for RemoveListener. Engine listeners run before the component hooks.
int AddPauseListener(std::function<void(bool paused)> fn);
int AddFocusListener(std::function<void(bool focused)> fn);
int AddQuitListener(std::function<void()> fn);
void RemoveListener(int id);

// Delivers the change to listeners and then to every live component (only when it is a change).
void SetPaused(bool paused);
void SetFocused(bool focused);
bool isPaused();
bool isFocused();

// Raises the quit listeners and OnApplicationQuit once, and asks the frame loop to stop.
void Quit();
bool quitRequested();
void ResetQuit();  // tests and the runner start a new run

// The platform the game believes it runs on (the game's data was written for a phone).
RuntimePlatform platform();
void SetPlatform(RuntimePlatform p);
// The Android API level the device reports (its Build.VERSION.SDK_INT; 34 unless set); 0 while the
// platform is not Android.
int androidApiLevel();
void SetAndroidApiLevel(int level);

// Where the store and other user files live: --data-dir, else $XDG_DATA_HOME/vaultline, else
// ~/.local/share/vaultline.
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);

const std::string& version();
void SetVersion(std::string v);
}  // namespace Application

}  // namespace vl
