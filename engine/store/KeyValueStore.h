#pragma once
// A persistent key-value store with player-preferences semantics, kept in one SQLite database file.
// Every set is committed at once, so a killed process loses nothing that was set; Save() makes the
// store durable against power loss as well. A damaged or unopenable file, or one whose prefs table has
// another shape, is moved aside (with an error line naming both paths) and a new store is started; a file
// that can be read but not written is left in place and read, this session's changes kept in memory. No
// call ever throws or crashes on bad data.
// Main thread only: one store object must not be used from two threads at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vl {

class KeyValueStore {
public:
    // Opens the database file at `path`, creating it when absent. The directory must exist. When no
    // usable file can be had at that path, or it cannot be written, the store runs in memory for this
    // session (and says so in the log); isPersistent() then reports false. An empty path asks for an
    // in-memory store outright.
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;

    // One key holds one value of one type; a set of another type replaces it. A read of a missing key,
    // or of a key that holds another type, returns the caller's default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);              // bit-exact, NaN and -0 included
    void SetString(std::string_view key, std::string_view value);  // bytes as given (UTF-8)

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Flushes everything set so far to stable storage (checkpoints the write-ahead log with syncs).
    void Save();
    // Number of Save() calls on this store, whoever made them (the engine's pause and quit flushes too).
    int SaveCount() const;

    const std::string& path() const;
    bool isPersistent() const;  // false while running on the in-memory fallback

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vl
