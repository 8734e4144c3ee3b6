#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/text/Excerpt.h"

namespace vl {
namespace {

// What a row's `kind` column says the value is. Stored numbers: never renumber.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

enum Stmt : int { kGet, kSet, kHas, kDelete, kDeleteAll, kStmtCount };

constexpr const char* kStmtSql[kStmtCount] = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// No column affinity on `value`, so each value keeps the storage class it was bound with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsError(int rc) { return rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE; }

// An empty string_view may carry a null pointer, which SQLite would bind as NULL instead of "".
const char* TextPtr(std::string_view s) { return s.data() ? s.data() : ""; }

// Keys and paths in messages are cut: an 8 MB key must not make an 8 MB log line.
std::string QuoteKey(std::string_view key) { return "'" + Excerpt(key) + "'"; }
std::string QuotePath(std::string_view path) { return "'" + PathExcerpt(path) + "'"; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
    }
    return true;
}

// "file:" URI of a path, for the open flags a plain path cannot carry.
std::string FileUri(std::string_view path) {
    std::string out = path.starts_with('/') ? "file://" : "file:";
    for (char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == '?')
            out += "%3F";
        else if (c == '#')
            out += "%23";
        else
            out += c;
    }
    return out;
}

// The integrity check reports one problem per line; the log wants one line, and the first few
// problems say enough.
std::string OneLine(std::string text) {
    constexpr std::size_t kMax = 240;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

struct OpenOutcome {
    bool ok = false;
    bool busy = false;      // another process holds the file: leave it where it is
    bool readOnly = false;  // the file cannot be written: leave it where it is
    int code = SQLITE_OK;   // the failure's result code
    std::string reason;
};

// Where TryOpen opens: the store's file for reading and writing, a fresh in-memory database, or the file
// for reading only, its contents copied into memory.
enum class Target : std::uint8_t { File, Memory, ReadOnlyCopy };

}  // namespace

struct KeyValueStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kStmtCount> stmts{};
    bool persistent = false;
    int saveCount = 0;

    explicit Impl(std::string p) : path(std::move(p)) { Start(); }
    ~Impl() { CloseDb(); }

    // Closing normally checkpoints the write-ahead log and deletes it; a log beside a damaged file is
    // part of what is kept aside, so it must stay where it is until MoveAside takes it.
    void CloseKeepingLog() {
        if (db) {
            int keep = 1;
            sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        }
        CloseDb();
    }

    void CloseDb() {
        for (auto*& s : stmts) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        persistent = false;
    }

    // Runs one statement that returns no rows we need; errors fill `reason`.
    bool Exec(const char* sql, std::string& reason, int& rc) {
        char* err = nullptr;
        rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            reason = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            return false;
        }
        return true;
    }

    // Runs a pragma that answers with one text row and returns that text.
    bool PragmaText(const char* sql, std::string& out, std::string& reason, int& rc) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(s, 0);
                out = text ? reinterpret_cast<const char*>(text) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                out.clear();
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) reason = sqlite3_errmsg(db);
        sqlite3_finalize(s);
        return rc == SQLITE_OK;
    }

    // The prefs table as this code writes it: `key` TEXT and the whole primary key, `kind` INTEGER,
    // `value` without a type (so each value keeps the storage class it was bound with), nothing more, and
    // no trigger on it. A table of another shape may prepare every statement and still fail every set (an
    // INTEGER key: "datatype mismatch"; an extra NOT NULL column) or change what is read back (a typed
    // value turns "7" into 7), so it is damage. `exists` tells whether there is a table at all.
    bool CheckShape(bool& exists, std::string& reason, int& rc) {
        sqlite3_stmt* s = nullptr;
        int columns = 0, matching = 0;
        std::string found;
        rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                const std::string name = n ? n : "", type = t ? t : "";
                const bool inKey = sqlite3_column_int(s, 5) != 0;
                ++columns;
                if ((EqualsIgnoreCase(name, "key") && EqualsIgnoreCase(type, "TEXT") && inKey) ||
                    (EqualsIgnoreCase(name, "kind") && EqualsIgnoreCase(type, "INTEGER") && !inKey) ||
                    (EqualsIgnoreCase(name, "value") && type.empty() && !inKey))
                    ++matching;
                found += (found.empty() ? "" : ", ") + name + (type.empty() ? "" : " " + type) +
                         (inKey ? " in the key" : "");
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) reason = sqlite3_errmsg(db);
        sqlite3_finalize(s);
        if (rc != SQLITE_OK) return false;
        exists = columns > 0;
        if (exists && (columns != 3 || matching != 3)) {
            reason = "its prefs table has another shape: " + Excerpt(found, 200);
            rc = SQLITE_CORRUPT;
            return false;
        }
        std::string trigger;
        if (!PragmaText("SELECT name FROM sqlite_master WHERE type = 'trigger' AND lower(tbl_name) = 'prefs'",
                        trigger, reason, rc))
            return false;
        if (!trigger.empty()) {
            reason = "its prefs table has a trigger (" + Excerpt(trigger) + ")";
            rc = SQLITE_CORRUPT;
            return false;
        }
        return true;
    }

    // Replaces the read-only connection by an in-memory database holding a copy of its prefs rows.
    bool CopyIntoMemory(bool hasTable, std::string& reason, int& rc) {
        sqlite3* memory = nullptr;
        sqlite3* failed = nullptr;  // the connection whose message says what went wrong
        rc = sqlite3_open_v2(":memory:", &memory,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(memory, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) failed = memory;
        sqlite3_stmt *read = nullptr, *write = nullptr;
        if (rc == SQLITE_OK && hasTable) {
            rc = sqlite3_prepare_v2(memory, kStmtSql[kSet], -1, &write, nullptr);
            failed = memory;
            if (rc == SQLITE_OK) {
                rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &read, nullptr);
                failed = db;
            }
            while (rc == SQLITE_OK) {
                rc = sqlite3_step(read);
                failed = db;
                if (rc != SQLITE_ROW) break;
                for (int col = 0; col < 3; ++col)
                    sqlite3_bind_value(write, col + 1, sqlite3_column_value(read, col));
                rc = sqlite3_step(write);
                failed = memory;
                sqlite3_reset(write);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) reason = failed ? sqlite3_errmsg(failed) : sqlite3_errstr(rc);
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(memory);
            return false;
        }
        sqlite3_close_v2(db);
        db = memory;
        sqlite3_extended_result_codes(db, 1);
        return true;
    }

    // Opens `file` as `target` says and checks it; on failure the connection is closed again.
    OpenOutcome TryOpen(const std::string& file, Target target, int extraFlags = 0) {
        OpenOutcome out;
        const bool memory = target == Target::Memory;
        const int mode = target == Target::ReadOnlyCopy ? SQLITE_OPEN_READONLY
                                                        : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        int rc = sqlite3_open_v2(file.c_str(), &db, mode | SQLITE_OPEN_NOMUTEX | extraFlags, nullptr);
        bool opened = false;
        auto fail = [&](int code, std::string reason) {
            const int primary = code & 0xff;
            out.busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
            // An open file whose log or index cannot be made beside it (a read-only folder) cannot be
            // written either.
            out.readOnly = target == Target::File && opened &&
                           (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN);
            out.code = code;
            out.reason = std::move(reason);
            CloseKeepingLog();
            return out;
        };
        if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        opened = true;
        sqlite3_extended_result_codes(db, 1);
        // Another instance of the game may hold a write lock for a moment; never for long.
        sqlite3_busy_timeout(db, 2000);

        // SQLite opens a file it may not write read-only without a word; the writes would fail one by one.
        if (target == Target::File && sqlite3_db_readonly(db, "main") == 1)
            return fail(SQLITE_READONLY, "the file cannot be written");
        std::string reason, text;
        if (target == Target::File) {
            // WAL with synchronous=NORMAL: each commit is appended to the log without an fsync, which
            // survives the death of the process (the OS keeps the written pages) but not a power cut;
            // Save() covers that by checkpointing with syncs.
            if (!PragmaText("PRAGMA journal_mode=WAL", text, reason, rc)) return fail(rc, reason);
            if (text != "wal")
                LogWarningFormat("prefs: {} runs in journal mode '{}', not WAL", QuotePath(file), text);
            if (!Exec("PRAGMA synchronous=NORMAL", reason, rc)) return fail(rc, reason);
        }
        bool hasTable = false;
        if (!memory) {
            if (!PragmaText("PRAGMA quick_check", text, reason, rc)) return fail(rc, reason);
            if (text != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + OneLine(text));
            if (!CheckShape(hasTable, reason, rc)) return fail(rc, reason);
        }
        if (target == Target::ReadOnlyCopy && !CopyIntoMemory(hasTable, reason, rc)) return fail(rc, reason);
        if (!Exec(kSchema, reason, rc)) return fail(rc, reason);
        for (int i = 0; i < kStmtCount; ++i) {
            rc = sqlite3_prepare_v3(db, kStmtSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr);
            if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
        }
        persistent = target == Target::File;
        out.ok = true;
        return out;
    }

    // Renames the file (and its write-ahead log) to the first free "<path>.corrupt-<n>".
    bool MoveAside(std::string& aside, std::string& reason) {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (int n = 1;; ++n) {
            aside = path + ".corrupt-" + std::to_string(n);
            if (!fs::exists(fs::symlink_status(aside, ec)) &&
                !fs::exists(fs::symlink_status(aside + "-wal", ec))) {
                break;
            }
        }
        fs::rename(path, aside, ec);
        if (ec) {
            reason = ec.message();
            return false;
        }
        // A log left next to a new database would be replayed into it; it belongs with the damaged file.
        for (const char* suffix : {"-wal", "-journal"}) {
            if (fs::exists(fs::symlink_status(path + suffix, ec)))
                fs::rename(path + suffix, aside + suffix, ec);
        }
        fs::remove(path + "-shm", ec);  // only an index of the log; rebuilt on open
        return true;
    }

    void OpenMemory() {
        LogError("prefs: keeping values in memory for this session; nothing set will outlive the process");
        if (!TryOpen(":memory:", Target::Memory).ok)
            LogError("prefs: could not start even an in-memory store");
    }

    void Start() {
        if (path.empty()) {
            if (!TryOpen(":memory:", Target::Memory).ok)
                LogError("prefs: could not start an in-memory store");
            return;
        }
        OpenOutcome first = TryOpen(path, Target::File);
        if (first.readOnly) {
            StartReadOnly();
        } else if (!first.ok) {
            Recover(first.reason, first.busy);
        }
    }

    // A store that can be read and not written (a read-only file, or one in a read-only folder) is not
    // damage: its values are read into memory, this session's changes stay there, and the file is left
    // as it is. One error line says so.
    void StartReadOnly() {
        // Opened as immutable, the file is read as it lies, with no lock and no shared-memory index made
        // beside it (which a read-only folder would refuse, and which a read-only file would leave behind
        // unwritable for the next session). Only a log with commits in it needs the usual read.
        namespace fs = std::filesystem;
        std::error_code ec;
        const auto logSize = fs::file_size(path + "-wal", ec);
        const bool logHasCommits = !ec && logSize > 0;
        auto readImmutable = [&] {
            return TryOpen(FileUri(path) + "?immutable=1", Target::ReadOnlyCopy, SQLITE_OPEN_URI);
        };
        OpenOutcome copy = logHasCommits ? TryOpen(path, Target::ReadOnlyCopy) : readImmutable();
        const int primary = copy.code & 0xff;
        if (!copy.ok && logHasCommits && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN))
            copy = readImmutable();
        if (copy.ok) {
            LogErrorFormat(
                "prefs: the store {} cannot be written; read its values, and this session's changes stay in "
                "memory",
                QuotePath(path));
            return;
        }
        if (IsDamage(copy.code)) {
            Recover(copy.reason, false);
            return;
        }
        LogErrorFormat(
            "prefs: the store {} cannot be written nor read ({}); left it as it is and keeping values in "
            "memory for this session",
            QuotePath(path), copy.reason);
        if (!TryOpen(":memory:", Target::Memory).ok)
            LogError("prefs: could not start even an in-memory store");
    }

    // The file at `path` is unusable: keep it aside, start a new one, else fall back to memory.
    void Recover(std::string reason, bool busy) {
        CloseKeepingLog();
        namespace fs = std::filesystem;
        std::error_code ec;
        const bool exists = fs::exists(fs::symlink_status(path, ec));
        if (busy || !exists) {
            LogErrorFormat("prefs: cannot open the store {} ({})", QuotePath(path), reason);
            OpenMemory();
            return;
        }
        std::string aside, moveReason;
        if (!MoveAside(aside, moveReason)) {
            LogErrorFormat("prefs: the store {} cannot be used ({}) and could not be moved to {} ({})",
                           QuotePath(path), reason, QuotePath(aside), moveReason);
            OpenMemory();
            return;
        }
        LogErrorFormat("prefs: the store {} cannot be used ({}); moved it to {} and started a new one",
                       QuotePath(path), reason, QuotePath(aside));
        OpenOutcome fresh = TryOpen(path, Target::File);
        if (fresh.ok) return;
        LogErrorFormat("prefs: cannot start a new store at {} ({})", QuotePath(path), fresh.reason);
        OpenMemory();
    }

    // Binds the key (and whatever `bind` adds), steps once, hands a row to `onRow`, resets. A damaged
    // database is recovered and the statement run once more on the new one.
    template <class Bind, class OnRow>
    int Run(Stmt which, std::string_view key, const char* what, Bind&& bind, OnRow&& onRow) {
        int rc = SQLITE_MISUSE;
        std::string error;
        for (int attempt = 0; attempt < 2; ++attempt) {
            sqlite3_stmt* s = stmts[which];
            if (!s) return rc;  // no store at all; already logged
            if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
                LogErrorFormat("prefs: cannot {} a key of {} bytes", what, key.size());
                return SQLITE_TOOBIG;
            }
            if (which != kDeleteAll) {
                sqlite3_bind_text(s, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
            }
            rc = bind(s);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(s);
                if (rc == SQLITE_ROW) onRow(s);
            }
            if (IsError(rc)) error = sqlite3_errmsg(db);
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            if (!IsDamage(rc) || attempt == 1) break;
            Recover(error, false);
        }
        if (IsError(rc)) {
            LogErrorFormat("prefs: could not {} {} in {} ({})", what, QuoteKey(key), QuotePath(path),
                           error.empty() ? sqlite3_errstr(rc) : error);
        }
        return rc;
    }

    template <class OnRow>
    int Query(Stmt which, std::string_view key, const char* what, OnRow&& onRow) {
        return Run(
            which, key, what, [](sqlite3_stmt*) { return SQLITE_OK; }, onRow);
    }

    void Set(std::string_view key, Kind kind, auto bindValue) {
        Run(
            kSet, key, "set",
            [&](sqlite3_stmt* s) {
                sqlite3_bind_int(s, 2, static_cast<int>(kind));
                return bindValue(s);
            },
            [](sqlite3_stmt*) {});
    }
};

KeyValueStore::KeyValueStore(std::string path) : impl_(std::make_unique<Impl>(std::move(path))) {}
KeyValueStore::~KeyValueStore() = default;

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::int32_t out = defaultValue;
    impl_->Query(kGet, key, "read", [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != static_cast<int>(Kind::Int)) return;
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
        const sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            out = static_cast<std::int32_t>(v);
        }
    });
    return out;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    float out = defaultValue;
    impl_->Query(kGet, key, "read", [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != static_cast<int>(Kind::Float)) return;
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_FLOAT:
                out = static_cast<float>(sqlite3_column_double(s, 1));
                break;
            case SQLITE_INTEGER:  // a NaN, kept as its bit pattern (see SetFloat)
                out = std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(s, 1)));
                break;
            default:
                break;
        }
    });
    return out;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string out(defaultValue);
    impl_->Query(kGet, key, "read", [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != static_cast<int>(Kind::String)) return;
        if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    });
    return out;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    impl_->Set(key, Kind::Int, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    impl_->Set(key, Kind::Float, [value](sqlite3_stmt* s) {
        // Every float is exact as a double, but SQLite turns a NaN into NULL: keep those as raw bits.
        if (std::isnan(value)) return sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(value));
        return sqlite3_bind_double(s, 3, static_cast<double>(value));
    });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        LogErrorFormat("prefs: cannot set {} to a string of {} bytes", QuoteKey(key), value.size());
        return;
    }
    impl_->Set(key, Kind::String, [value](sqlite3_stmt* s) {
        return sqlite3_bind_text(s, 3, TextPtr(value), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool KeyValueStore::HasKey(std::string_view key) const {
    bool found = false;
    impl_->Query(kHas, key, "look up", [&](sqlite3_stmt*) { found = true; });
    return found;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    impl_->Query(kDelete, key, "delete", [](sqlite3_stmt*) {});
}

void KeyValueStore::DeleteAll() {
    impl_->Query(kDeleteAll, {}, "delete every key", [](sqlite3_stmt*) {});
}

void KeyValueStore::Save() {
    ++impl_->saveCount;
    if (!impl_->persistent) return;
    // FULL waits out readers, syncs the log, copies it into the database and syncs that: after this the
    // values survive a power cut, not only a killed process.
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (IsDamage(rc)) {
        impl_->Recover(sqlite3_errmsg(impl_->db), false);
        return;
    }
    if (rc != SQLITE_OK) {
        LogErrorFormat("prefs: could not flush {} ({})", QuotePath(impl_->path), sqlite3_errmsg(impl_->db));
    }
}

int KeyValueStore::SaveCount() const { return impl_->saveCount; }
const std::string& KeyValueStore::path() const { return impl_->path; }
bool KeyValueStore::isPersistent() const { return impl_->persistent; }

}  // namespace vl
