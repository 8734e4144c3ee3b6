/*
 * Exercises the process-wide preferences: where the store is placed, when it opens by itself, and
 * when it is flushed. The open store, the pause and quit flags, the data path, the environment and
 * the working folder are shared by the whole process, so the fixture resets the first three and a
 * test that changes the others puts them back. Closing the store makes the next access count as
 * first use, which the path tests rely on.
 */
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPaused(false);
        Application::ResetQuit();
    }
    void TearDown() override {
        // Closes the store while the temporary directory still exists; `dir` is a member and is
        // destroyed after TearDown.
        PlayerPrefs::Close();
        Application::SetPaused(false);
        Application::ResetQuit();
    }
    test::TempDir dir;
};

TEST_F(PlayerPrefsTest, OpenCreatesTheDirectoryAndKeepsValuesAcrossReopen) {
    const std::string data = (dir.path() / "deep" / "data").string();
    PlayerPrefs::Open(data);
    EXPECT_EQ(PlayerPrefs::Path(), (fs::path(data) / "prefs.db").string());
    EXPECT_TRUE(fs::exists(PlayerPrefs::Path()));
    PlayerPrefs::SetInt("PlayerSkin", 11);
    PlayerPrefs::SetFloat("SoundVolume", 0.25f);
    PlayerPrefs::SetString("lang", "Tiếng Việt");

    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::Open(data);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkin"), 11);
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("lang"), "Tiếng Việt");
    PlayerPrefs::DeleteKey("PlayerSkin");
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerSkin"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("lang"));
}

TEST_F(PlayerPrefsTest, TemporaryStoresStartEmptyAndVanishOnClose) {
    const std::string first = PlayerPrefs::OpenTemporary();
    PlayerPrefs::SetInt("user_cash", 3);
    // Opening a second store without closing the first is deliberate: it has to replace the first
    // one and remove its file.
    const std::string second = PlayerPrefs::OpenTemporary();
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(first)) << "opening another store closes and removes the first";
    EXPECT_FALSE(PlayerPrefs::HasKey("user_cash"));
    PlayerPrefs::Close();
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(PlayerPrefsTest, FirstUseOpensThePersistentDataPath) {
    const std::string saved = Application::persistentDataPath();
    const std::string data = (dir.path() / "user").string();
    Application::SetPersistentDataPath(data);
    // Makes sure no store is open, so that SetInt below is what opens one at the path just set.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::SaveCount(), 0) << "reading the count opens nothing";
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("SpinCount", 2);
    EXPECT_EQ(PlayerPrefs::Path(), (fs::path(data) / "prefs.db").string());
    PlayerPrefs::Close();
    Application::SetPersistentDataPath(saved);
    // Reads the file through a separate KeyValueStore, so the result does not depend on
    // PlayerPrefs reopening it.
    EXPECT_EQ(KeyValueStore((fs::path(data) / "prefs.db").string()).GetInt("SpinCount"), 2);
}

// With neither variable set (or set empty) the data directory is ./vaultline-data, made on first use.
TEST_F(PlayerPrefsTest, WithoutXdgDataHomeOrHomeTheStoreIsInTheWorkingFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate the pointers from getenv; afterwards those
    // pointers are only tested for null.
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    const std::string savedPath = Application::persistentDataPath();
    const fs::path savedCwd = fs::current_path();
    fs::current_path(dir.path());
    // One variable is set to empty and the other removed, which covers both ways of having no
    // value.
    setenv("XDG_DATA_HOME", "", 1);
    unsetenv("HOME");
    Application::SetPersistentDataPath("");  // computed again at the next call

    PlayerPrefs::Close();
    PlayerPrefs::SetInt("SpinCount", 2);
    EXPECT_EQ(PlayerPrefs::Path(), "./vaultline-data/prefs.db");
    EXPECT_TRUE(fs::exists(dir.path() / "vaultline-data" / "prefs.db"));

    // The store's path is relative, so it is closed before the working folder changes back. The
    // folder is restored before the temporary directory goes away.
    PlayerPrefs::Close();
    fs::current_path(savedCwd);
    if (xdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (home) setenv("HOME", savedHome.c_str(), 1);
    Application::SetPersistentDataPath(savedPath);
}

TEST_F(PlayerPrefsTest, PausingAndQuittingFlushTheStore) {
    PlayerPrefs::OpenTemporary();
    PlayerPrefs::SetInt("user_cash", 10);
    EXPECT_EQ(PlayerPrefs::SaveCount(), 0);
    Application::SetPaused(true);
    EXPECT_EQ(PlayerPrefs::SaveCount(), 1);
    Application::SetPaused(false);
    EXPECT_EQ(PlayerPrefs::SaveCount(), 1) << "resuming is no flush";
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::SaveCount(), 2);
    // Counts so far: one for pausing, none for resuming, one for the explicit Save; quitting makes
    // three.
    Application::Quit();
    EXPECT_EQ(PlayerPrefs::SaveCount(), 3);
}

TEST_F(PlayerPrefsTest, AClosedStoreIgnoresPauseAndQuit) {
    PlayerPrefs::OpenTemporary();
    PlayerPrefs::Close();
    Application::SetPaused(true);
    Application::Quit();
    EXPECT_FALSE(PlayerPrefs::IsOpen()) << "the engine's flush never opens a store";
}

}  // namespace
}  // namespace vl
