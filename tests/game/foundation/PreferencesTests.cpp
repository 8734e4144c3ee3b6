// Stored keys, types, encodings and defaults of the two preference facades.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/foundation/prefs/PreferenceService.h"
#include "tests/support/CaseName.h"

using MainGame::Scripts::GameService::Preference::GamePreference;
using MainGame::Scripts::GameService::Preference::IGamePreference;
using MainGame::Services::PreferenceService;
using vl::PlayerPrefs;

namespace {

// Opens a temporary store for each test and closes it afterwards, so no value passes from one test
// to the next or into real preferences.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::OpenTemporary(); }
    void TearDown() override { PlayerPrefs::Close(); }
    // Initialised when the fixture is constructed, which is before SetUp opens the store.
    // Obtaining the facade must therefore not need an open store.
    std::shared_ptr<IGamePreference> prefs = GamePreference::Instance();
};

// One row of the defaults table: a label, a getter to call on an empty store, and the value it
// must give.
struct Default {
    const char* name;
    // Returns double so that bool, integer and float getters fit one table; true reads as 1 and
    // false as 0.
    std::function<double(IGamePreference&)> read;
    // A float default has to be written as a float literal: 0.4f widened to double is about 6e-9
    // away from 0.4, too far for EXPECT_DOUBLE_EQ.
    double expected;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
// place of a dump of its bytes.
void PrintTo(const Default& c, std::ostream* os) { *os << c.name << " defaults to " << c.expected; }

// Preferences is a plain test fixture, so the parameter support is mixed in here and the TEST_F
// cases can go on using the base.
class PreferenceDefaults : public Preferences, public ::testing::WithParamInterface<Default> {};

TEST_P(PreferenceDefaults, FreshStoreGivesTheDefault) {
    EXPECT_DOUBLE_EQ(GetParam().read(*prefs), GetParam().expected) << GetParam().name;
}

// The name only labels a case; the getter decides what is read. Names ending in an underscore are
// prefixes to which the real key adds a scene or volume name. The exact keys are checked by the
// encoding cases further down.
INSTANTIATE_TEST_SUITE_P(
    Keys, PreferenceDefaults,
    ::testing::Values(
        Default{"is_first_open", [](IGamePreference& p) { return p.IsFirstOpen(); }, 1},
        Default{"last_time_inters", [](IGamePreference& p) { return double(p.GetLastTimeShowInters()); }, 0},
        Default{"count_inters", [](IGamePreference& p) { return p.GetCountInterShow(); }, 0},
        Default{"last_fps", [](IGamePreference& p) { return p.GetLastGameFPS(); }, 60},
        Default{"setting_sound", [](IGamePreference& p) { return p.IsEnableSound(); }, 1},
        Default{"setting_music", [](IGamePreference& p) { return p.IsEnableMMusic(); }, 1},
        Default{"setting_vibrate", [](IGamePreference& p) { return p.IsEnableVibrate(); }, 1},
        Default{"never_show_rate", [](IGamePreference& p) { return p.IsNeverShowRate(); }, 0},
        Default{"shown_rate", [](IGamePreference& p) { return p.IsShownNativeRate(); }, 0},
        Default{"last_time_show_rate", [](IGamePreference& p) { return double(p.GetLastTimeShowRate()); }, 0},
        Default{"played_game", [](IGamePreference& p) { return p.IsPlayedGame(); }, 0},
        Default{"user_checkPoint_", [](IGamePreference& p) { return p.GetCheckPointLast("Level 1"); }, 0},
        Default{"user_cash", [](IGamePreference& p) { return p.GetCash(); }, 0},
        Default{"user_level", [](IGamePreference& p) { return p.GetLevel(); }, 0},
        Default{"user_first_open_level", [](IGamePreference& p) { return p.GetFirstOpenLevel(); }, 0},
        Default{"user_time_map_", [](IGamePreference& p) { return p.GetTime("Level 1", 100); }, 0},
        Default{"user_volume_", [](IGamePreference& p) { return p.GetVolumeSound("musicVolume"); }, 1},
        Default{"user_camera_sens", [](IGamePreference& p) { return p.GetCameraSens(); }, 0},
        Default{"user_camera_zoom", [](IGamePreference& p) { return p.GetCameraZoom(); }, 0.4f},
        Default{"user_map", [](IGamePreference& p) { return p.GetUnlockMap("Level 2"); }, 0}),
    vl::test::CaseName{});

// What a write leaves in the store: the key and its raw value in the store's own type.
using Raw = std::variant<std::int32_t, float, std::string>;
// One row of the encodings table: a call that writes through the facade, then the key and the raw
// value that must be found in the store.
struct Write {
    const char* name;
    std::function<void(IGamePreference&)> write;
    const char* key;
    // The alternative held here also states the expected storage type: a plain 4 means an integer
    // entry, 12.5f a float entry and a string a text entry.
    Raw stored;
};
void PrintTo(const Write& c, std::ostream* os) {
    *os << c.name << ": \"" << c.key << "\" holds ";
    // Prints whichever alternative is held, so one line serves all three storage types.
    std::visit([os](const auto& value) { *os << value; }, c.stored);
}

class PreferenceEncodings : public Preferences, public ::testing::WithParamInterface<Write> {};

// Writes through the facade but reads back through PlayerPrefs directly. Reading through the
// facade as well would miss a wrong key or encoding used on both sides.
TEST_P(PreferenceEncodings, WriteStoresTheKeyInItsEncoding) {
    const Write& w = GetParam();
    w.write(*prefs);
    // Stops the case at once if the key is absent, so a misspelt key is reported as such and not
    // as a wrong value.
    ASSERT_TRUE(PlayerPrefs::HasKey(w.key)) << w.name;
    // Exactly one of the three branches runs, chosen by the type of the expected value. The
    // fallbacks -99 and \"?\" match no row, so a fallback cannot pass for a stored value.
    if (auto* i = std::get_if<std::int32_t>(&w.stored)) {
        EXPECT_EQ(PlayerPrefs::GetInt(w.key, -99), *i) << w.name;
    }
    if (auto* f = std::get_if<float>(&w.stored)) {
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(w.key, -99.f), *f) << w.name;
    }
    if (auto* s = std::get_if<std::string>(&w.stored)) {
        EXPECT_EQ(PlayerPrefs::GetString(w.key, "?"), *s) << w.name;
    }
}

// The rows pin the stored format, so changing a key or type here means that existing saves are no
// longer read. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through
// floating point would show. Times are keyed by scene, underscore and percent, with -1 for the
// current run, while the map key joins prefix and name directly.
INSTANTIATE_TEST_SUITE_P(
    Keys, PreferenceEncodings,
    ::testing::Values(
        Write{"first open done", [](IGamePreference& p) { p.UpdateFirstOpen(); }, "is_first_open", 0},
        Write{"bool true is 1", [](IGamePreference& p) { p.SetPlayedGame(true); }, "played_game", 1},
        Write{"bool false is 0", [](IGamePreference& p) { p.SetEnableVibrate(false); }, "setting_vibrate", 0},
        Write{"music switch", [](IGamePreference& p) { p.SetEnableMMusic(false); }, "setting_music", 0},
        Write{"sound switch", [](IGamePreference& p) { p.SetEnableSound(true); }, "setting_sound", 1},
        Write{"never rate", [](IGamePreference& p) { p.SetNeverShowRate(true); }, "never_show_rate", 1},
        Write{"shown rate", [](IGamePreference& p) { p.SetShownNativeRate(true); }, "shown_rate", 1},
        Write{"int64 as decimal text",
              [](IGamePreference& p) { p.SetLastTimeShowInters(9007199254740993LL); }, "last_time_inters",
              std::string("9007199254740993")},
        Write{"negative int64", [](IGamePreference& p) { p.SetLastTimeShowRate(-42); }, "last_time_show_rate",
              std::string("-42")},
        Write{"fps", [](IGamePreference& p) { p.SetLastGameFPS(30); }, "last_fps", 30},
        Write{"inter count", [](IGamePreference& p) { p.IncreaseInterShow(); }, "count_inters", 1},
        Write{"scene key keeps blanks", [](IGamePreference& p) { p.SetCheckPointLast("Level 3 Lava", 4); },
              "user_checkPoint_Level 3 Lava", 4},
        Write{"cash", [](IGamePreference& p) { p.SetCash(250); }, "user_cash", 250},
        Write{"level", [](IGamePreference& p) { p.SetLevel(3); }, "user_level", 3},
        Write{"scene starts", [](IGamePreference& p) { p.SetFirstOpenLevel(9); }, "user_first_open_level", 9},
        Write{"time at a share", [](IGamePreference& p) { p.SetTime(12.5f, "Level 1", 70); },
              "user_time_map_Level 1_70", 12.5f},
        Write{"current run time", [](IGamePreference& p) { p.SetTime(3.25f, "Level 2 Night", -1); },
              "user_time_map_Level 2 Night_-1", 3.25f},
        Write{"volume", [](IGamePreference& p) { p.SetVolumeSound("soundVolume", 0.3f); },
              "user_volume_soundVolume", 0.3f},
        Write{"camera sensitivity", [](IGamePreference& p) { p.SetCameraSens(0.7f); }, "user_camera_sens",
              0.7f},
        Write{"camera zoom", [](IGamePreference& p) { p.SetCameraZoom(0.9f); }, "user_camera_zoom", 0.9f},
        Write{"map name with no separator", [](IGamePreference& p) { p.SetUnlockMap("Level 3 Lava"); },
              "user_mapLevel 3 Lava", 1}),
    vl::test::CaseName{});

// A stored flag is compared with 1, not tested for being non-zero, so 2, -1 and 7 all read as
// false. That holds even for the vibrate and first-open flags, which are true when their key is
// absent.
TEST_F(Preferences, BooleansAreTrueOnlyForAStoredOne) {
    PlayerPrefs::SetInt("setting_vibrate", 2);
    PlayerPrefs::SetInt("never_show_rate", 1);
    PlayerPrefs::SetInt("is_first_open", -1);
    PlayerPrefs::SetInt("user_mapLevel 2", 7);
    EXPECT_FALSE(prefs->IsEnableVibrate());
    EXPECT_TRUE(prefs->IsNeverShowRate());
    EXPECT_FALSE(prefs->IsFirstOpen());
    EXPECT_FALSE(prefs->GetUnlockMap("Level 2"));
}

TEST_F(Preferences, Int64RoundTripsExactlyThroughBothFacades) {
    auto service = PreferenceService::Instance();
    // Written through one facade and read through the other, here and in reverse below, so both
    // must agree on key and text format.
    prefs->SetLastTimeShowInters(1766710000);
    EXPECT_EQ(service->GetLastTimeShowInters(), 1766710000);
    // The hardest value to parse: its magnitude does not fit in a positive int64, so reading the
    // digits first and negating afterwards would overflow.
    service->SetLastTimeShowRate(INT64_MIN);
    EXPECT_EQ(prefs->GetLastTimeShowRate(), INT64_MIN);
}

TEST_F(Preferences, Int64TextThatDoesNotParseGivesZeroAndNamesTheKey) {
    vl::LogCapture log;
    // The leading digits are valid, but one trailing letter makes the whole text invalid: the
    // result is 0, not 17667.
    PlayerPrefs::SetString("last_time_inters", "17667x");
    PlayerPrefs::SetString("last_time_show_rate", "");
    EXPECT_EQ(prefs->GetLastTimeShowInters(), 0);
    EXPECT_EQ(prefs->GetLastTimeShowRate(), 0);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "\"last_time_inters\""));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "\"last_time_show_rate\""));
    EXPECT_EQ(PlayerPrefs::GetString("last_time_inters"), "17667x") << "the stored text is left alone";
}

// Separates an absent key, which quietly gives 0, from a key that holds a number where text is
// expected, which also gives 0 but logs an error with the type and value found.
TEST_F(Preferences, Int64KeyHoldingAnotherTypeGivesZeroAndNamesTheKey) {
    {
        // The inner scope ends this capture before the next one starts, so the quiet case and the
        // error case are judged on separate logs.
        vl::LogCapture quiet;
        EXPECT_EQ(prefs->GetLastTimeShowInters(), 0);
        EXPECT_FALSE(quiet.Contains(vl::LogLevel::Error, "last_time_inters"))
            << "a key never set is no error";
    }
    vl::LogCapture log;
    PlayerPrefs::SetInt("last_time_inters", 1766710);
    PlayerPrefs::SetFloat("last_time_show_rate", 2.5f);
    EXPECT_EQ(prefs->GetLastTimeShowInters(), 0);
    EXPECT_EQ(prefs->GetLastTimeShowRate(), 0);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "\"last_time_inters\" holds the integer 1766710"));
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "\"last_time_show_rate\" holds the float 2.5"));
    EXPECT_EQ(PlayerPrefs::GetInt("last_time_inters"), 1766710) << "the stored value is left alone";
}

TEST_F(Preferences, CountersAndFirstOpenFollowTheirWrites) {
    EXPECT_TRUE(prefs->IsFirstOpen());
    prefs->UpdateFirstOpen();
    EXPECT_FALSE(prefs->IsFirstOpen());
    // A second update must change nothing: the flag is set to a fixed value, not toggled.
    prefs->UpdateFirstOpen();
    EXPECT_FALSE(prefs->IsFirstOpen());

    // Each call reads the stored count and writes it back one higher, starting from 0 for the
    // absent key.
    for (int i = 0; i < 3; ++i) prefs->IncreaseInterShow();
    EXPECT_EQ(prefs->GetCountInterShow(), 3);
    prefs->SetUnlockMap("Level 2");
    EXPECT_TRUE(prefs->GetUnlockMap("Level 2"));
    EXPECT_FALSE(prefs->GetUnlockMap("Level 3"));
}

// Clearing goes by exact key, not by prefix: \"Level 1 Night\" begins with \"Level 1\", and its
// times must survive.
TEST_F(Preferences, ClearTimeZeroesTheFiveKeysOfOneSceneOnly) {
    for (int percent : {100, 70, 50, 20, -1}) {
        // Gives 110, 80, 70, 30 and 9, none of them zero, so a zero read later can only come from
        // ClearTime.
        prefs->SetTime(10.f + static_cast<float>(percent), "Level 1", percent);
        prefs->SetTime(5.f, "Level 1 Night", percent);
    }
    prefs->ClearTime("Level 1");
    for (int percent : {100, 70, 50, 20, -1}) {
        std::string key = "user_time_map_Level 1_" + std::to_string(percent);
        // Clearing writes 0 and keeps the key. The fallback of -1 on the next line would expose a
        // key that had been deleted instead.
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(PlayerPrefs::GetFloat(key, -1.f), 0.f) << key;
        EXPECT_EQ(prefs->GetTime("Level 1 Night", percent), 5.f) << percent;
    }
}

// Calls the facade's writers one after another and checks that none of them saves the store.
// Flushing is left to the caller, so a new setter belongs in this list too.
TEST_F(Preferences, NoWriteFlushesTheStore) {
    // Only the difference matters, so the test does not depend on how many saves were counted
    // before it.
    int before = PlayerPrefs::SaveCount();
    IGamePreference& p = *prefs;
    p.UpdateFirstOpen();
    p.SetLastTimeShowInters(1);
    p.IncreaseInterShow();
    p.SetLastGameFPS(30);
    p.SetEnableSound(false);
    p.SetEnableMMusic(false);
    p.SetEnableVibrate(false);
    p.SetNeverShowRate(true);
    p.SetShownNativeRate(true);
    p.SetLastTimeShowRate(2);
    p.SetPlayedGame(true);
    p.SetCheckPointLast("Level 1", 2);
    p.SetCash(10);
    p.SetLevel(2);
    p.SetFirstOpenLevel(3);
    p.SetTime(1.f, "Level 1", 100);
    p.ClearTime("Level 1");
    p.SetVolumeSound("musicVolume", 0.5f);
    p.SetCameraSens(0.2f);
    p.SetCameraZoom(0.6f);
    p.SetUnlockMap("Level 2");
    // The second facade is held to the same rule, shown here by one of its setters.
    PreferenceService::Instance()->SetPlayedGame(false);
    EXPECT_EQ(PlayerPrefs::SaveCount(), before);
}

}  // namespace
