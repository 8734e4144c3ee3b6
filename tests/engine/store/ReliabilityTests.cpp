// The store against killed writers and damaged files.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/CaseName.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

// ---- Killed writers -------------------------------------------------------------------------------

using Value = std::variant<std::monostate, std::int32_t, float, std::string>;  // monostate: no key

// One step of a writer's work, held as data so the child can perform it and the parent can work
// out later what it must have left behind.
struct Op {
    std::string key;
    Value value;  // monostate: delete the key
};

// The writer and the checker derive the same operation from (round, index), so the pipe only has to
// carry how far the writer got. Keys repeat within and across rounds, so updates and deletes of values
// from earlier rounds are exercised too.
Op OpFor(int round, int index) {
    // Mixes the pair so that neighbouring indexes scatter over keys and value types. Round 0,
    // index 0 gives h = 0, which the shifts and the multiply leave at 0, so the first operation of
    // all is a delete of "key0" in an empty store.
    std::uint64_t h =
        static_cast<std::uint64_t>(round) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    // Makes the values differ between rounds as long as a round stays under 100000 sets: round 3,
    // index 7 gives 300007. A value left over from an earlier round is then not mistaken for the
    // new one.
    const int n = round * 100000 + index;
    // 257 possible keys, few enough that a round of a few hundred sets hits the same key more than
    // once.
    Op op{"key" + std::to_string(h % 257), {}};
    // Of the sixteen outcomes one deletes, five set an int, five a float and five a string. The
    // choice uses higher bits than a plain low-digit test would, so a key is not tied to one type
    // and can change type between sets.
    switch ((h >> 20) % 16) {
        case 0:
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            op.value = static_cast<std::int32_t>(n);
            break;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            op.value = static_cast<float>(n) * 0.37f;
            break;
        default:
            // The text holds multi-byte characters, so a string cut or re-encoded on its way
            // through the store would compare unequal.
            op.value = "giá trị " + std::to_string(n) + " ✓";
            break;
    }
    return op;
}

void Apply(KeyValueStore& store, const Op& op) {
    // get_if yields null unless that alternative is held, so a monostate falls through to the
    // delete.
    if (const auto* i = std::get_if<std::int32_t>(&op.value))
        store.SetInt(op.key, *i);
    else if (const auto* f = std::get_if<float>(&op.value))
        store.SetFloat(op.key, *f);
    else if (const auto* s = std::get_if<std::string>(&op.value))
        store.SetString(op.key, *s);
    else
        store.DeleteKey(op.key);
}

// What the store holds under `key`, told apart by type the way the getters do.
Value Read(KeyValueStore& store, const std::string& key) {
    // The empty braces build the first alternative, monostate, which compares equal to the value
    // of a delete in OpFor.
    if (!store.HasKey(key)) return {};
    // A getter handed a fallback returns it when the key holds another type, so a result other
    // than the fallback proves the type. This works because OpFor never makes a negative number,
    // while both fallbacks, here -2147483631 and below -1.5e30, are negative. New values in OpFor
    // must keep clear of them.
    constexpr std::int32_t kNoInt = std::numeric_limits<std::int32_t>::min() + 17;
    if (std::int32_t i = store.GetInt(key, kNoInt); i != kNoInt) return i;
    if (float f = store.GetFloat(key, -1.5e30f); f != -1.5e30f) return f;
    // Reached when the key exists but is neither int nor float, which leaves string as the one
    // type Apply can have written.
    return store.GetString(key);
}

// Used for failure messages; comparisons are made on the variants themselves, since to_string
// rounds a float to six decimals.
std::string Describe(const Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    if (const auto* s = std::get_if<std::string>(&v)) return "string '" + *s + "'";
    return "no key";
}

// Runs in the forked child: sets keys forever, reporting each completed set, until killed.
[[noreturn]] void WriterMain(const std::string& file, int round, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    // The child is killed on purpose, so its log output would be noise among the test's own.
    Logger::SetStderrLevel(LogLevel::None);
    // Opened after the fork, because an SQLite connection must not be carried from parent to
    // child. The parent's store from the previous round is already destroyed by then.
    KeyValueStore store(file);
    for (std::int32_t index = 0; index < 5'000'000; ++index) {
        Apply(store, OpFor(round, index));
        // The index goes out after Apply has returned, so a report stands for a finished set. A
        // kill between the two lines leaves one set done but unreported, which the checker allows
        // for. _exit skips the destructors and exit handlers the child inherited from the test
        // process.
        if (write(reportFd, &index, sizeof index) != sizeof index) _exit(3);
    }
    // Reached after five million sets, far more than the delay leaves room for; the parent would
    // then fail the round, as the child was not ended by the signal.
    _exit(0);
}

// Collects the writer's reports into `reported` (the count of completed sets); false at end of pipe.
bool DrainReports(int fd, std::string& pending, int& reported) {
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    // An empty non-blocking pipe gives EAGAIN and counts as still open. A result of 0 means the
    // last write end is closed, and it ends the draining as other errors do.
    if (n <= 0) return n < 0 && errno == EAGAIN;
    pending.append(buf, static_cast<std::size_t>(n));
    std::size_t used = 0;
    // A read may stop inside an index. With 10 bytes pending, two indexes are taken and the last 2
    // bytes wait for the next call.
    for (; pending.size() - used >= sizeof(std::int32_t); used += sizeof(std::int32_t)) {
        std::int32_t index;
        // Copied out rather than cast, since the bytes in the string need not be aligned for an
        // int.
        std::memcpy(&index, pending.data() + used, sizeof index);
        // Indexes start at 0, so the next one to arrive equals the count so far.
        EXPECT_EQ(index, reported) << "reports arrive in order";
        reported = index + 1;
    }
    pending.erase(0, used);
    return true;
}

// Forks one writer per round on the same file, kills it after a random delay, then replays its
// reported operations into a map and compares the reopened store with that map. The rounds share
// both the file and the map, so data from early rounds has to survive all the later kills too.
TEST(StoreReliability, EveryReportedSetSurvivesSigkillAtRandomMoments) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    const unsigned seed = std::random_device{}();
    // Puts the seed into failure messages. It fixes the delays but not how far the writer gets in
    // them.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Up to 15 ms of writing; the low end kills the writer while it opens or creates the store.
    std::uniform_int_distribution<int> delayUs(0, 15000);

    std::map<std::string, Value> expected;
    constexpr int kRounds = 50;
    long totalReported = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // Does not return, so the child never runs on into the parent's half of the loop.
            WriterMain(file, round, fds[1]);
        }
        // The parent has to drop its copy of the write end. Otherwise the pipe would not reach its
        // end when the writer dies, and the blocking drain after the kill would hang.
        close(fds[1]);
        // Non-blocking while the writer lives, so that a quiet writer cannot hold the parent past
        // the deadline.
        fcntl(fds[0], F_SETFL, O_NONBLOCK);

        std::string pending;
        int reported = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            // Waits at most a millisecond, which bounds how late the deadline is noticed. Draining
            // during the wait also keeps the pipe from filling up and stalling the writer.
            poll(&p, 1, 1);
            if (!DrainReports(fds[0], pending, reported)) break;
        }
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the process is really gone, so that its file locks are released before the
        // store is opened below.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Exit code 3 would mean a report failed and 0 that the writer ran out of work; in both
        // cases the round would not have tested a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own: " << status;
        // Back to blocking: the writer is dead, so reads hand over what is left in the pipe and
        // then return 0, which ends the loop.
        fcntl(fds[0], F_SETFL, 0);
        while (DrainReports(fds[0], pending, reported)) {
        }
        close(fds[0]);
        totalReported += reported;

        // Replayed in the writer's order, so the last operation on a repeated key wins. A delete
        // is stored as monostate, which keeps the key in the map and makes the check below insist
        // on its absence.
        for (int i = 0; i < reported; ++i) {
            Op op = OpFor(round, i);
            expected[op.key] = op.value;
        }

        KeyValueStore store(file);
        ASSERT_TRUE(store.isPersistent()) << "round " << round;
        // The set in flight at the kill may or may not have landed; either is fine, and what is there
        // becomes the expectation.
        const Op inFlight = OpFor(round, reported);
        // With reports 0 to 41 received, reported is 42 and operation 42 is the one that may have
        // been cut short.
        const Value held = Read(store, inFlight.key);
        // A key no round has touched yet counts as absent before the set.
        const Value before = expected.count(inFlight.key) ? expected[inFlight.key] : Value{};
        ASSERT_TRUE(held == before || held == inFlight.value)
            << "round " << round << " key " << inFlight.key << " holds " << Describe(held);
        expected[inFlight.key] = held;

        for (const auto& [key, value] : expected) {
            const Value actual = Read(store, key);
            ASSERT_EQ(actual, value) << "round " << round << " after " << reported << " sets, key " << key
                                     << ": wanted " << Describe(value) << ", found " << Describe(actual);
        }
    }
    // Guards against passing with nothing tested, as would happen if each kill came before the
    // first report.
    EXPECT_GT(totalReported, 0) << "the writers never got a set done before the kill";
}

// ---- Damaged files --------------------------------------------------------------------------------

struct Damage {
    // Shown by PrintTo in place of the function object, which has no readable form.
    const char* name;
    std::function<void(const std::string& file)> apply;
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name << " damage"; }

// A fixed seed gives the same bytes on each run, so a damage case that fails once fails again.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

// Rewrites the whole file. When the range runs past the end, the file grows and the gap is zero
// bytes: 4096 bytes at offset 4096 turn a 5000-byte file into one of 8192.
void Overwrite(const std::string& file, std::size_t offset, const std::string& bytes) {
    std::string all = test::ReadAll(file);
    if (all.size() < offset + bytes.size()) all.resize(offset + bytes.size());
    all.replace(offset, bytes.size(), bytes);
    test::WriteAll(file, all);
}

class DamagedStore : public ::testing::TestWithParam<Damage> {
protected:
    // A store with enough keys to span several pages, closed cleanly (its log folded into the file).
    void Fill() {
        KeyValueStore store(file);
        // The values alone take 16,000 bytes, so a write of 4096 bytes at offset 4096 falls inside
        // the file rather than beyond its end.
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'x'));
        store.SetInt("user_cash", 500);
    }

    // Declared before file, whose initializer calls it; members are built in this order.
    test::TempDir dir;
    std::string file = dir.File("prefs.db");
};

TEST_P(DamagedStore, IsMovedAsideWithAnErrorAndANewStoreStarts) {
    Fill();
    GetParam().apply(file);
    // Taken after the damage and before the store opens, as the reference for the bytes that must
    // turn up under the aside name.
    const std::string damaged = test::ReadAll(file);
    const std::string aside = file + ".corrupt-1";

    // Has to exist before the store, because the errors are logged while it opens.
    LogCapture log;
    {
        // The inner scope closes this store, so that the second open below reads what was really
        // written to the file.
        KeyValueStore store(file);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + file + "'")) << "names the damaged file";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + aside + "'")) << "names where it went";
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.HasKey("user_cash"));
        EXPECT_FALSE(store.HasKey("key0"));
        store.SetInt("user_cash", 9);
    }
    EXPECT_EQ(test::ReadAll(aside), damaged) << "the damaged file is kept as it was";

    log.Clear();
    KeyValueStore again(file);
    EXPECT_EQ(again.GetInt("user_cash"), 9) << "the new store is a working one";
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// The kinds fail at different depths. A ruined header, which in SQLite is the first 100 bytes,
// shows at once. The garbage table page leaves the first page intact and the halved file keeps its
// header, so those two still look like databases at first. The short file, at 15 bytes, does not
// even hold a full header.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStore,
    ::testing::Values(
        Damage{"GarbageThroughout",
               [](const std::string& f) { test::WriteAll(f, RandomBytes(test::ReadAll(f).size(), 1)); }},
        Damage{"GarbageHeader", [](const std::string& f) { Overwrite(f, 0, RandomBytes(100, 2)); }},
        Damage{"GarbageTablePage", [](const std::string& f) { Overwrite(f, 4096, RandomBytes(4096, 3)); }},
        Damage{"TruncatedToHalf", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        Damage{"ShortGarbageFile", [](const std::string& f) { test::WriteAll(f, "not a database\n"); }}),
    vl::test::CaseName{});

TEST(StoreDamage, EachDamageTakesTheNextFreeAsideName) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    // The store from one pass is destroyed before the next pass writes new garbage in its place.
    // Pass 2 finds ".corrupt-1" taken and must use ".corrupt-2".
    for (int n = 1; n <= 3; ++n) {
        test::WriteAll(file, "garbage " + std::to_string(n));
        LogCapture log;
        KeyValueStore store(file);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file + ".corrupt-" + std::to_string(n)));
    }
    // Read after the third pass, to show that a later move does not overwrite an earlier aside
    // file.
    EXPECT_EQ(test::ReadAll(file + ".corrupt-2"), "garbage 2");
}

TEST(StoreDamage, AStaleLogGoesAsideWithItsDatabase) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    test::WriteAll(file, RandomBytes(8192, 4));
    const std::string log = RandomBytes(8192, 5);
    // SQLite looks for the write-ahead log under the database's name plus "-wal".
    test::WriteAll(file + "-wal", log);
    KeyValueStore store(file);
    // The suffix stays last, so the aside database and its log still match by SQLite's naming.
    EXPECT_EQ(test::ReadAll(file + ".corrupt-1-wal"), log);
    // The new store may have a log of its own under this name, so its presence alone is no
    // failure; the old bytes would be.
    EXPECT_FALSE(fs::exists(file + "-wal") && test::ReadAll(file + "-wal") == log)
        << "the old log must not be replayed into the new store";
    EXPECT_TRUE(store.isPersistent());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
}

// The file is a sound SQLite database, so no corruption check would catch it. What is wrong is the
// table, which has the expected name but not the key, kind and value columns.
TEST(StoreDamage, ADatabaseWithAnotherPrefsTableIsMovedAside) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('theirs')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ".corrupt-1"));
    EXPECT_TRUE(store.isPersistent());
    store.SetString("name", "ours");
    EXPECT_EQ(store.GetString("name"), "ours");
}

// Opens an existing file as well as making a new one, which the trigger in the messages test
// relies on. A failed ASSERT leaves this helper but not the calling test.
void MakeDatabase(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Returns -1 when the file cannot be opened or queried, which keeps failure apart from an empty
// table. Read-only mode also stops SQLite from creating a missing file.
int CountRows(const std::string& file) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "SELECT count(*) FROM prefs",
            [](void* out, int, char** v, char**) {
                *static_cast<int*>(out) = std::atoi(v[0]);
                return 0;
            },
            &rows, nullptr);
    // A handle can exist even after a failed open and must be closed then too; closing null does
    // nothing.
    sqlite3_close(db);
    return rows;
}

struct Shape {
    const char* name;
    const char* sql;  // makes the table and puts one row of someone's in it
};

class OddPrefsTable : public ::testing::TestWithParam<Shape> {};

// Each of these prepares every statement the store uses; without a look at the columns every set would
// fail (or read back changed) for good while the file stayed in place.
TEST_P(OddPrefsTable, IsDamageMovedAsideWithItsRows) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    MakeDatabase(file, GetParam().sql);

    LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ".corrupt-1")) << GetParam().name;
    EXPECT_TRUE(store.isPersistent());
    // A text key and one that looks like a number, since an INTEGER key column would refuse "name"
    // but quietly turn "7" into a number.
    store.SetString("name", "ours");
    store.SetInt("7", 7);
    EXPECT_EQ(store.GetString("name"), "ours");
    EXPECT_EQ(store.GetInt("7"), 7);
    EXPECT_EQ(log.Count("could not set"), 0);
    // One row also shows that the two sets above did not end up in the old table.
    EXPECT_EQ(CountRows(file + ".corrupt-1"), 1) << "their row is kept aside";
}

// An INTEGER key refuses text, a NOT NULL column the store does not know rejects its inserts, and
// the trigger aborts them although its columns are right. Without a key on the key column alone,
// one key can have several rows. TEXT affinity on value or kind would store the number 5 as '5' or
// 0 as '0'.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OddPrefsTable,
    ::testing::Values(
        Shape{"IntegerKey",
              "CREATE TABLE prefs(key INTEGER PRIMARY KEY, kind INTEGER, value); INSERT INTO prefs VALUES(1, "
              "0, 5)"},
        Shape{"ExtraNotNullColumn",
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value, owner TEXT NOT NULL);"
              "INSERT INTO prefs VALUES('k', 0, 5, 'them')"},
        Shape{"NoKey",
              "CREATE TABLE prefs(key TEXT, kind INTEGER, value); INSERT INTO prefs VALUES('k', 0, 5)"},
        Shape{"KeyOverTwoColumns",
              "CREATE TABLE prefs(key TEXT, kind INTEGER, value, PRIMARY KEY(key, kind));"
              "INSERT INTO prefs VALUES('k', 0, 5)"},
        Shape{"TypedValue",
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value TEXT); INSERT INTO prefs "
              "VALUES('k', 2, 'v')"},
        Shape{"TextKind",
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value); INSERT INTO prefs VALUES('k', "
              "'0', 5)"},
        Shape{"Trigger",
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
              "INSERT INTO prefs VALUES('k', 0, 5);"
              "CREATE TRIGGER keep BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'read only'); END"}),
    [](const auto& test) { return std::string(test.param.name); });

// SQLite ignores case in table, column and type names, so the check must not compare the CREATE
// text. This table also lacks NOT NULL and WITHOUT ROWID, and still has to be accepted with its
// row readable.
TEST(StoreDamage, TheSameShapeSpelledAnotherWayIsKept) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    MakeDatabase(
        file,
        "create table PREFS(Key text primary key, KIND integer, value); insert into prefs values('a', 0, 5)");
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_EQ(store.GetInt("a"), 5);
    store.SetInt("a", 6);
    EXPECT_EQ(store.GetInt("a"), 6);
}

TEST(StoreDamage, ADirectoryInThePlaceOfTheFileIsMovedAside) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    fs::create_directory(file);
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ".corrupt-1"));
    // The directory is moved as it is, which frees the name for a database file.
    EXPECT_TRUE(fs::is_directory(file + ".corrupt-1"));
    EXPECT_TRUE(store.isPersistent());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(StoreDamage, AnUnusableLocationFallsBackToMemoryForTheSession) {
    test::TempDir dir;
    test::WriteAll(dir.File("blocker"), "a file, not a folder");
    // Uses a regular file as a parent folder, so prefs.db can neither be created there nor be
    // moved aside.
    const std::string file = dir.File("blocker") + "/prefs.db";
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory"));
    EXPECT_FALSE(store.isPersistent());
    store.SetFloat("volume", 0.5f);
    store.Save();
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_EQ(test::ReadAll(dir.File("blocker")), "a file, not a folder") << "nothing else is touched";
}

// ---- Stores that cannot be written -----------------------------------------------------------------

struct ReadOnlyCase {
    const char* name;
    bool folder;           // the folder is read-only, else only the file
    bool commitsInTheLog;  // the last session's commits are still in the write-ahead log
};

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {
protected:
    void SetUp() override {
        if (!GetParam().commitsInTheLog) {
            KeyValueStore store(file);
            store.SetInt("user_cash", 500);
            store.SetString("name", "Vaultline");
            return;
        }
        // A copy taken while the writer still has the file open holds its commits in the log only, as a
        // killed process leaves them.
        const std::string live = dir.File("live.db");
        // Stays open until SetUp returns, since closing it would fold the log into the database.
        // The copies are made before that and are not affected by the close.
        KeyValueStore store(live);
        store.SetInt("user_cash", 500);
        store.SetString("name", "Vaultline");
        fs::copy_file(live, file);
        fs::copy_file(live + "-wal", file + "-wal");
        // If the log were empty, the two log cases would silently test the same thing as the plain
        // ones.
        ASSERT_GT(fs::file_size(file + "-wal"), 0u);
    }

    test::TempDir dir;
    std::string file = dir.File("prefs.db");
};

TEST_P(ReadOnlyStore, IsReadAndLeftInPlaceWithChangesKeptInMemory) {
    const std::string bytes = test::ReadAll(file);
    const bool hadLog = fs::exists(file + "-wal");
    {
        // Declared before the store, so the store closes while the target is still read-only and
        // cannot write on its way out.
        test::ReadOnlyScope readOnly(GetParam().folder ? dir.path() : fs::path(file));
        LogCapture log;
        KeyValueStore store(file);
        EXPECT_EQ(log.lines().size(), 1u) << "one error line";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + file + "' cannot be written"));
        EXPECT_FALSE(store.isPersistent());
        // With a log present, SQLite needs its shared-memory file beside the database, which a
        // read-only folder prevents. The database is then read without the log's commits, and the
        // missing key reads as 0. In the other three cases the 500 is reachable.
        EXPECT_EQ(store.GetInt("user_cash"), GetParam().folder && GetParam().commitsInTheLog ? 0 : 500)
            << "a read-only folder lets only the database file itself be read";
        store.SetInt("user_cash", 9);
        store.DeleteKey("name");
        store.Save();
        EXPECT_EQ(store.GetInt("user_cash"), 9);
        EXPECT_FALSE(store.HasKey("name"));
        EXPECT_EQ(log.lines().size(), 1u) << "sets and saves in memory log nothing";
    }
    EXPECT_EQ(test::ReadAll(file), bytes) << "the file is left as it was";
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
    // A log that was there beforehand is part of the store and may stay, so the check for
    // leftovers applies just when there was none.
    if (!hadLog) {
        EXPECT_FALSE(fs::exists(file + "-shm")) << "nothing is left beside it";
        EXPECT_FALSE(fs::exists(file + "-wal"));
    }

    LogCapture log;
    KeyValueStore writable(file);
    EXPECT_TRUE(writable.isPersistent());
    // The 9 set above was kept in memory and must not appear. In the folder case with a log, the
    // 500 comes back from that log, so it also proves the log was left alone.
    EXPECT_EQ(writable.GetInt("user_cash"), 500) << "once writable again it holds what it held";
    EXPECT_EQ(writable.GetString("name"), "Vaultline");
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"File", false, false},
                                           ReadOnlyCase{"Folder", true, false},
                                           ReadOnlyCase{"FileWithCommitsInItsLog", false, true},
                                           ReadOnlyCase{"FolderWithCommitsInItsLog", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Messages -------------------------------------------------------------------------------------

TEST(StoreMessages, LongKeysAndDeepPathsAreCut) {
    test::TempDir dir;
    test::WriteAll(dir.File("blocker"), "a file, not a folder");
    // The path starts at a regular file, so opening fails whatever its length, and a message has
    // to be logged.
    std::string deep = dir.File("blocker");
    while (deep.size() < 1200) deep += "/folder";
    {
        LogCapture log;
        KeyValueStore store(deep + "/prefs.db");
        ASSERT_FALSE(log.lines().empty());
        for (const auto& line : log.lines()) EXPECT_LT(line.message.size(), 500u) << line.message;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "/prefs.db'")) << "the path's end is kept";
    }

    const std::string file = dir.File("prefs.db");
    // Opened before the trigger exists. A trigger found at opening would get the file moved aside,
    // as in the Trigger shape above, and no set would fail.
    KeyValueStore store(file);
    // Another program makes every write fail after the store opened.
    MakeDatabase(file, "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // A little over 8 MiB, so a message that quoted the key whole would be impossible to miss.
    const std::string key = "k" + std::string(8 << 20, 'x');
    LogCapture log;
    store.SetInt(key, 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_LT(log.lines()[0].message.size(), 500u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'kxxx"));
    // The text given to RAISE has to reach the log, so cutting the key must not cut the reason
    // off.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
}

}  // namespace
}  // namespace vl
