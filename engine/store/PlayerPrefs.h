#pragma once
// The process's one key-value store ("prefs.db" in the data directory), reached through static calls as
// the game expects. The first call opens Application::persistentDataPath() unless Open or OpenTemporary
// came first. While a store is open the engine flushes it on OnApplicationPause(true) and on quit.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

class KeyValueStore;

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static constexpr const char* kFileName = "prefs.db";

    // Closes any open store, creates `directory` if needed and opens "prefs.db" inside it.
    static void Open(const std::string& directory);
    // Opens a store in a fresh temporary directory, removed again by Close; returns that directory.
    static std::string OpenTemporary();
    // Closes the store (the next use opens the default one again). Does not count as a Save.
    static void Close();
    static bool IsOpen();
    // The open store's file, or "" when none is open.
    static std::string Path();
    // The open store (opening the default one if none is).
    static KeyValueStore& Store();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    // Flushes of the open store since it was opened (0 when none is open; reading it opens nothing).
    static int SaveCount();
};

}  // namespace vl
