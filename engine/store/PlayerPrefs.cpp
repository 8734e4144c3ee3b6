/*
 * Holds at most one open key-value store in a process-wide state object and forwards the static
 * calls to it. Value calls pass through Store(), which opens the default directory on first need,
 * while IsOpen, Path and SaveCount look at the state without opening anything. Open and
 * OpenTemporary both close first and then share OpenIn, which builds the store and registers the
 * pause and quit listeners. Close takes all of this down again, including a temporary folder.
 */
#include "engine/store/PlayerPrefs.h"

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/Excerpt.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

struct PrefsState {
    std::unique_ptr<KeyValueStore> store;
    std::string tempDir;  // set by OpenTemporary; removed when the store closes
    // Zero means not registered, here as in Listen and Close.
    int pauseListener = 0;
    int quitListener = 0;

    // At exit only the database and the temporary folder are let go: the log and the application's
    // listener lists may already be gone, so nothing here may log or unregister.
    ~PrefsState() {
        // The database file lies inside the temporary folder, so the store must let go of it
        // before the folder is deleted.
        store.reset();
        RemoveTempDir();
    }

    void RemoveTempDir() {
        // Only OpenTemporary sets tempDir, so a directory passed to Open is never deleted here.
        if (tempDir.empty()) return;
        // With an error code, a failed removal does not throw, which matters because the
        // destructor calls this too.
        std::error_code ec;
        fs::remove_all(tempDir, ec);
        tempDir.clear();
    }
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// A phone's engine writes the preferences out when the app goes to the background and when it quits,
// because either may be the last the process sees.
void Listen(PrefsState& s) {
    // The id check keeps a repeated call from adding a second listener and saving twice per pause.
    if (s.pauseListener == 0) {
        s.pauseListener = Application::AddPauseListener([](bool paused) {
            auto& st = State();
            if (paused && st.store) st.store->Save();
        });
    }
    if (s.quitListener == 0) {
        s.quitListener = Application::AddQuitListener([] {
            auto& st = State();
            if (st.store) st.store->Save();
        });
    }
}

void OpenIn(const std::string& directory) {
    auto& s = State();
    if (directory.empty()) {
        LogError("prefs: no data directory is set; keeping values in memory for this session");
        s.store = std::make_unique<KeyValueStore>(std::string());
    } else {
        std::error_code ec;
        fs::create_directories(directory, ec);
        // A failure is only logged: the store is still constructed and falls back to memory by
        // itself, so s.store is set after either branch and Store() can dereference it.
        if (ec)
            LogErrorFormat("prefs: cannot create the data directory '{}' ({})", PathExcerpt(directory),
                           ec.message());
        s.store = std::make_unique<KeyValueStore>((fs::path(directory) / PlayerPrefs::kFileName).string());
    }
    Listen(s);
}

}  // namespace

void PlayerPrefs::Open(const std::string& directory) {
    Close();
    OpenIn(directory);
}

std::string PlayerPrefs::OpenTemporary() {
    // Must come before tempDir is set, or it would delete the new folder.
    Close();
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "vaultline-prefs-XXXXXX").string();
    std::string dir;
    // mkdtemp overwrites the six X's in place, so on success pattern holds the real directory
    // name.
    if (mkdtemp(pattern.data())) {
        dir = pattern;
        State().tempDir = dir;
    } else {
        LogErrorFormat("prefs: cannot create a temporary directory under '{}'", PathExcerpt(base.string()));
    }
    // If no folder could be made, dir is empty: OpenIn then keeps values in memory and the caller
    // gets "".
    OpenIn(dir);
    return dir;
}

void PlayerPrefs::Close() {
    auto& s = State();
    if (s.pauseListener) Application::RemoveListener(s.pauseListener);
    if (s.quitListener) Application::RemoveListener(s.quitListener);
    s.pauseListener = s.quitListener = 0;
    s.store.reset();
    s.RemoveTempDir();
}

bool PlayerPrefs::IsOpen() { return State().store != nullptr; }

std::string PlayerPrefs::Path() {
    auto& s = State();
    return s.store ? s.store->path() : std::string();
}

KeyValueStore& PlayerPrefs::Store() {
    auto& s = State();
    // Any forwarded call after Close, even a read, therefore reopens the default store.
    if (!s.store) OpenIn(Application::persistentDataPath());
    return *s.store;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

int PlayerPrefs::SaveCount() {
    auto& s = State();
    return s.store ? s.store->SaveCount() : 0;
}

}  // namespace vl
