/*
 * Checks that the key-value store keeps typed values exactly, both while open and after being
 * closed and opened again on the same file. The fixture owns a temporary directory and one store
 * inside it; Reopen swaps that store for a new one, so later reads must come from disk. A key
 * holds one value of one type, and a getter of another type returns the caller's default. The
 * remaining tests cover deletion, the flush counter, what Save puts in the database file, and a
 * store without a file.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace vl {
namespace {

class StoreTest : public ::testing::Test {
protected:
    std::string File() const { return dir.File("prefs.db"); }
    void Reopen() {
        // Closes the old store before the new one opens the file. Assigning make_unique directly
        // would construct the new store while the old one still had the file open.
        store.reset();
        store = std::make_unique<KeyValueStore>(File());
    }

    // Must be declared before `store`: the store's initializer calls File(), which uses this
    // member, and members are destroyed in reverse order, so the store closes before the directory
    // object goes.
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store = std::make_unique<KeyValueStore>(File());
};

TEST_F(StoreTest, EachTypeRoundTripsAndOutlivesTheStore) {
    LogCapture log;
    store->SetInt("user_cash", 1250);
    store->SetFloat("MusicVolume", 0.35f);
    store->SetString("name", "Vaultline");
    Reopen();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->GetInt("user_cash"), 1250);
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.35f);
    EXPECT_EQ(store->GetString("name"), "Vaultline");
    EXPECT_TRUE(store->HasKey("user_cash"));
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "a healthy session logs no errors";
}

TEST_F(StoreTest, MissingKeysGiveTheCallersDefault) {
    EXPECT_FALSE(store->HasKey("SpinCount"));
    EXPECT_EQ(store->GetInt("SpinCount"), 0);
    EXPECT_EQ(store->GetInt("SpinCount", 1), 1);
    EXPECT_EQ(store->GetFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "none"), "none");
}

// Each stored type read back through each getter: only the matching one sees the value.
TEST_F(StoreTest, AReadOfAnotherTypeGivesTheDefault) {
    store->SetInt("i", 42);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");
    EXPECT_EQ(store->GetInt("i", -1), 42);
    // The fallbacks -1 and "d" differ from the stored values, so a default cannot be mistaken for
    // a converted value.
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("s", -1), -1) << "a numeric string is still a string";
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("s", "d"), "7");
}

TEST_F(StoreTest, ASetOfAnotherTypeReplacesTheValue) {
    store->SetInt("k", 5);
    store->SetString("k", "five");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "five");
    store->SetFloat("k", 5.0f);
    EXPECT_EQ(store->GetString("k", "gone"), "gone");
    EXPECT_EQ(store->GetFloat("k"), 5.0f);
    store->SetInt("k", 6);
    EXPECT_EQ(store->GetInt("k"), 6);
}

TEST_F(StoreTest, IntsKeepTheirFullRange) {
    const std::int32_t values[] = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t v : values) store->SetInt("v" + std::to_string(v), v);
    Reopen();
    // The fallback 12345 is not in the list. With the usual fallback of 0, a lost entry for the
    // value 0 would go unnoticed.
    for (std::int32_t v : values) EXPECT_EQ(store->GetInt("v" + std::to_string(v), 12345), v);
}

TEST_F(StoreTest, FloatsRoundTripBitForBit) {
    // Patterns are compared as integers because float comparison would hide errors: -0.0f equals
    // 0.0f, and a NaN is unequal even to itself. The decimal text of the bits also serves as a
    // distinct key for each value.
    const std::uint32_t bits[] = {
        std::bit_cast<std::uint32_t>(0.1f),
        std::bit_cast<std::uint32_t>(-0.0f),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::denorm_min()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::min()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::lowest()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity()),
        std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity()),
        0x7fc00000u,  // quiet NaN
        0xffc00001u,  // negative NaN with a payload
        0x3f800001u,  // the float just above 1
    };
    for (std::uint32_t b : bits) store->SetFloat(std::to_string(b), std::bit_cast<float>(b));
    Reopen();
    for (std::uint32_t b : bits) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(std::to_string(b), 3.0f)), b) << std::hex << b;
    }
}

TEST_F(StoreTest, TextRoundTripsAsUtf8Bytes) {
    // The last string passes its length, 3 + 1 + 6 = 10, because a plain literal would be cut at
    // the embedded nul. It checks that storage goes by length and not by terminator.
    const std::string values[] = {
        "Bạn đã mở khóa",
        "Người chơi đã sở hữu toàn bộ ",
        "❌ Không tìm thấy",
        "",
        std::string("nul\0inside", 10),
    };
    int n = 0;
    for (const auto& v : values) store->SetString("chuỗi " + std::to_string(n++), v);
    store->SetInt("", 9);  // the empty key is a key like any other
    Reopen();
    n = 0;
    for (const auto& v : values) {
        const std::string key = "chuỗi " + std::to_string(n++);
        EXPECT_TRUE(store->HasKey(key));
        // The non-empty fallback tells a stored empty string from a missing key.
        EXPECT_EQ(store->GetString(key, "default"), v);
    }
    EXPECT_EQ(store->GetInt(""), 9);
    EXPECT_FALSE(store->HasKey("chuoi 0")) << "keys compare as exact bytes";
}

TEST_F(StoreTest, DeleteKeyRemovesOneAndDeleteAllEverything) {
    LogCapture log;
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "3");
    store->DeleteKey("a");
    // Deleting a key that is absent is allowed; the log check at the end confirms that it reports
    // no error.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    // Reopening shows that the deletions reached the file and not just the open store.
    Reopen();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("b", 4);  // still usable after emptying
    EXPECT_EQ(store->GetInt("b"), 4);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST_F(StoreTest, SaveCountsEveryFlushPerStore) {
    EXPECT_EQ(store->SaveCount(), 0);
    store->SetInt("a", 1);
    EXPECT_EQ(store->SaveCount(), 0) << "a set alone is no flush";
    store->Save();
    // A second Save with nothing new to write still counts, so the counter tracks calls and not
    // changes. It belongs to the store object and starts again at 0 after Reopen.
    store->Save();
    EXPECT_EQ(store->SaveCount(), 2);
    Reopen();
    EXPECT_EQ(store->SaveCount(), 0);
}

// Until Save the newest values sit in the write-ahead log; Save moves them into the database file, so
// that file alone (as a power cut could leave it) holds them.
TEST_F(StoreTest, SaveWritesTheValuesIntoTheDatabaseFileItself) {
    store->SetInt("user_cash", 77);
    const std::string before = dir.File("before.db");
    // Copies the database file alone, without the log beside it, while the store is still open.
    // The copy therefore lacks the value just set, and the one taken after Save has it.
    std::filesystem::copy_file(File(), before);
    store->Save();
    const std::string after = dir.File("after.db");
    std::filesystem::copy_file(File(), after);

    EXPECT_FALSE(KeyValueStore(before).HasKey("user_cash"));
    EXPECT_EQ(KeyValueStore(after).GetInt("user_cash"), 77);
}

TEST(StoreInMemory, AnEmptyPathKeepsValuesForTheSessionOnly) {
    LogCapture log;
    // The braces matter: with parentheses, `store(std::string())` would declare a function instead
    // of an object.
    KeyValueStore store{std::string()};
    EXPECT_FALSE(store.isPersistent());
    store.SetString("k", "v");
    store.Save();
    EXPECT_EQ(store.GetString("k"), "v");
    // Save is counted here too, although there is no file to write to.
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

}  // namespace
}  // namespace vl
