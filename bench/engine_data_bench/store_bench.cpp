// The key-value store against SQLite used directly: the same sets and gets, the same file mode
// (WAL, synchronous=NORMAL, one autocommit per set), so the ratio is what the store itself costs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

// A fresh temporary directory for one benchmark's database, removed with everything in it. SQLite
// in WAL mode puts extra files beside the database, so the whole directory goes rather than one
// file.
class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vaultline-store-bench-XXXXXX").string();
        // On success the pattern buffer has been rewritten with the real name, which is what gets
        // stored below.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchDir() {
        // A failed removal is ignored, since a destructor must not throw.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The keys are made up front so that formatting them stays out of the timed loops.
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) keys.push_back("get_item_" + std::to_string(i));
    return keys;
}

// A third of the keys each hold an int, a float and a short string, as the game's keys do.
const std::string kText = "Trail_None";

// One pass sets all n keys and then reads them all back, with the value type picked by i % 3.
// BM_SqliteBaseline repeats the same pattern, so a change to the mix here has to be made there
// too.
void BM_StoreSetGet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Declared before the store, so it is destroyed after it and the directory goes only once the
    // store is gone.
    BenchDir dir;
    const auto keys = Keys(n);
    vl::KeyValueStore store(dir.File("prefs.db"));
    if (!store.isPersistent()) state.SkipWithError("store did not open");
    // Shifts the numbers on each pass, so a key's int or float is written with a new value every
    // time: key 3 gets 3, then 4, then 5. The strings stay the same.
    std::int64_t round = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            switch (i % 3) {
                case 0:
                    store.SetInt(keys[i], static_cast<std::int32_t>(i + round));
                    break;
                case 1:
                    store.SetFloat(keys[i], static_cast<float>(i + round) * 0.5f);
                    break;
                default:
                    store.SetString(keys[i], kText);
                    break;
            }
        }
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            switch (i % 3) {
                case 0:
                    sum += store.GetInt(keys[i]);
                    break;
                case 1:
                    sum += store.GetFloat(keys[i]);
                    break;
                default:
                    // Adding the size makes the returned string count towards the sum, which is
                    // passed to DoNotOptimize so the reads can't be dropped.
                    sum += static_cast<double>(store.GetString(keys[i]).size());
                    break;
            }
        }
        benchmark::DoNotOptimize(sum);
        ++round;
    }
    // One set and one get per key, so 10,000 keys make 20,000 items per pass.
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_StoreSetGet)->Arg(10000)->Unit(benchmark::kMillisecond);

// Accepts the three result codes that mean success: OK from most calls, DONE from a finished write
// and ROW from a read with a result. Anything else marks the benchmark as failed with SQLite's own
// message.
void Check(int rc, sqlite3* db, benchmark::State& state) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) state.SkipWithError(sqlite3_errmsg(db));
}

void BM_SqliteBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchDir dir;
    const auto keys = Keys(n);
    sqlite3* db = nullptr;
    // NOMUTEX drops the connection's own locking, which suits a connection used by this one
    // thread.
    Check(sqlite3_open_v2(dir.File("baseline.db").c_str(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          db, state);
    // The value column has no declared type, so SQLite stores ints, floats and text as they were
    // bound. WITHOUT ROWID keeps each row in the primary key's own tree, so a lookup needs one
    // search instead of two.
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                       "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          db, state);
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* get = nullptr;
    // Both statements are compiled once and reused. PERSISTENT tells SQLite that they will be kept
    // for a long time. The insert adds rows on the first pass and replaces them on later ones.
    Check(sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                             SQLITE_PREPARE_PERSISTENT, &set, nullptr),
          db, state);
    Check(sqlite3_prepare_v3(db, "SELECT value FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &get,
                             nullptr),
          db, state);
    std::int64_t round = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, which holds
            // because keys and kText outlive the statements.
            sqlite3_bind_text(set, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
            switch (i % 3) {
                case 0:
                    sqlite3_bind_int(set, 2, static_cast<int>(i + round));
                    break;
                case 1:
                    // Computed as a float and then widened, so the number equals the one the store
                    // benchmark sets.
                    sqlite3_bind_double(set, 2, static_cast<double>(static_cast<float>(i + round) * 0.5f));
                    break;
                default:
                    sqlite3_bind_text(set, 2, kText.data(), static_cast<int>(kText.size()), SQLITE_STATIC);
                    break;
            }
            // No transaction is open, so each step commits on its own.
            Check(sqlite3_step(set), db, state);
            // A statement must be reset before it can be bound again. The bindings survive the
            // reset and are overwritten in the next round.
            sqlite3_reset(set);
        }
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            sqlite3_bind_text(get, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
            if (sqlite3_step(get) == SQLITE_ROW) {
                switch (i % 3) {
                    case 0:
                        sum += sqlite3_column_int(get, 0);
                        break;
                    case 1:
                        // Narrowed back to float, the type the value was written from.
                        sum += static_cast<float>(sqlite3_column_double(get, 0));
                        break;
                    default: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
                        // Copies the text into a std::string, as the store's caller receives one.
                        // SQLite's pointer is good only until the statement is stepped, reset or
                        // finalised.
                        sum += static_cast<double>(std::string(text, sqlite3_column_bytes(get, 0)).size());
                        break;
                    }
                }
            }
            // Also ends the read, which would otherwise stay open into the next pass of writes.
            sqlite3_reset(get);
        }
        benchmark::DoNotOptimize(sum);
        ++round;
    }
    // The statements go first because sqlite3_close refuses to close a connection that still has
    // any.
    sqlite3_finalize(set);
    sqlite3_finalize(get);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_SqliteBaseline)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
