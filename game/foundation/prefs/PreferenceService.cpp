/*
 * Keeps switches, counters and timestamps in the key-value store under fixed keys, each getter
 * naming the default for a key not yet written. Two small codecs add the types used beyond plain
 * integers: a bool is stored as the integer 1 or 0, and a 64-bit number as decimal text. Both are
 * open to other code, and each pair must stay symmetrical, or values already stored would no
 * longer be read back.
 */
#include "game/foundation/prefs/PreferenceService.h"

#include <string>

#include "engine/store/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"
#include "game/foundation/tools/GameLogger.h"

namespace MainGame::Services {

namespace {
constexpr const char* kIsFirstOpen = "is_first_open";
constexpr const char* kLastTimeInters = "last_time_inters";
constexpr const char* kCountInters = "count_inters";
constexpr const char* kLastFps = "last_fps";
constexpr const char* kSettingSound = "setting_sound";
constexpr const char* kSettingMusic = "setting_music";
constexpr const char* kSettingVibrate = "setting_vibrate";
constexpr const char* kNeverShowRate = "never_show_rate";
constexpr const char* kShownRate = "shown_rate";
constexpr const char* kLastTimeShowRate = "last_time_show_rate";
constexpr const char* kPlayedGame = "played_game";
}  // namespace

namespace PreferenceCodec {

// Only a stored 1 is true: a stored 2 reads as false even when the default is true.
bool GetBool(std::string_view key, bool defaultValue) {
    return vl::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SetBool(std::string_view key, bool value) { vl::PlayerPrefs::SetInt(key, value ? 1 : 0); }

// Tells an absent key, which quietly gives the default, from a present one of unusable type or
// text, which gives the default and logs an error.
std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue) {
    std::string fallback = vl::ToString(defaultValue);
    // This check must precede the probes below: for an absent key they would each return their own
    // defaults and end in the float branch with a false error.
    if (!vl::PlayerPrefs::HasKey(key)) return defaultValue;
    std::string held;
    // A read of the wrong type gives the caller's default, so a value of the type asked for is one that
    // two reads with different defaults agree on.
    if (const std::string text = vl::PlayerPrefs::GetString(key, "0");
        text == vl::PlayerPrefs::GetString(key, "1")) {
        std::int64_t value = 0;
        // The usual path: "1700000000" is returned by both string reads, parses and leaves here.
        // Text such as "abc" also agrees but fails to parse, and is quoted in the log.
        if (vl::TryParseInt64(text, value)) return value;
        held = "\"" + text + "\"";
    } else if (vl::PlayerPrefs::GetInt(key, 0) == vl::PlayerPrefs::GetInt(key, 1)) {
        // With an integer 5 stored, the string reads differ ("0" and "1") while both integer reads
        // give 5.
        held = vl::Format("the integer {0}", vl::PlayerPrefs::GetInt(key));
    } else {
        // Reached by elimination, when neither the string reads nor the integer reads agree.
        held = vl::Format("the float {0}", vl::PlayerPrefs::GetFloat(key));
    }
    Utils::GameLogger::LogError(vl::Format(
        "Preference \"{0}\" holds {1}, not a number in decimal text; reading {2}", key, held, fallback));
    // The entry is left as it was, so the error repeats on later reads until SetInt64 overwrites
    // it.
    return defaultValue;
}

// Pairs with GetInt64; writing such a key with SetInt instead would make the next read fall back
// to the default.
void SetInt64(std::string_view key, std::int64_t value) {
    vl::PlayerPrefs::SetString(key, vl::ToString(value));
}

}  // namespace PreferenceCodec

using namespace PreferenceCodec;

std::shared_ptr<Interfaces::IPreferenceService> PreferenceService::Instance() {
    return std::make_shared<PreferenceService>();
}

bool PreferenceService::IsFirstOpen() { return GetBool(kIsFirstOpen, true); }
void PreferenceService::UpdateFirstOpen() { SetBool(kIsFirstOpen, false); }

std::int64_t PreferenceService::GetLastTimeShowInters() { return GetInt64(kLastTimeInters, 0); }
void PreferenceService::SetLastTimeShowInters(std::int64_t time) { SetInt64(kLastTimeInters, time); }

// Reads, then writes: the first call finds no key, counts from 0 and stores 1.
void PreferenceService::IncreaseInterShow() {
    vl::PlayerPrefs::SetInt(kCountInters, GetCountInterShow() + 1);
}
std::int32_t PreferenceService::GetCountInterShow() { return vl::PlayerPrefs::GetInt(kCountInters, 0); }

std::int32_t PreferenceService::GetLastGameFPS() { return vl::PlayerPrefs::GetInt(kLastFps, 60); }
void PreferenceService::SetLastGameFPS(std::int32_t fps) { vl::PlayerPrefs::SetInt(kLastFps, fps); }

// Sound, music and vibration count as on until a player's choice is stored.
bool PreferenceService::IsEnableSound() { return GetBool(kSettingSound, true); }
void PreferenceService::SetEnableSound(bool on) { SetBool(kSettingSound, on); }
bool PreferenceService::IsEnableMMusic() { return GetBool(kSettingMusic, true); }
void PreferenceService::SetEnableMMusic(bool on) { SetBool(kSettingMusic, on); }
bool PreferenceService::IsEnableVibrate() { return GetBool(kSettingVibrate, true); }
void PreferenceService::SetEnableVibrate(bool on) { SetBool(kSettingVibrate, on); }

void PreferenceService::SetNeverShowRate(bool on) { SetBool(kNeverShowRate, on); }
// The rating flags start false, so an absent key means neither has happened yet.
bool PreferenceService::IsNeverShowRate() { return GetBool(kNeverShowRate, false); }
void PreferenceService::SetShownNativeRate(bool on) { SetBool(kShownRate, on); }
bool PreferenceService::IsShownNativeRate() { return GetBool(kShownRate, false); }

void PreferenceService::SetLastTimeShowRate(std::int64_t time) { SetInt64(kLastTimeShowRate, time); }
std::int64_t PreferenceService::GetLastTimeShowRate() { return GetInt64(kLastTimeShowRate, 0); }

bool PreferenceService::IsPlayedGame() { return GetBool(kPlayedGame, false); }
void PreferenceService::SetPlayedGame(bool on) { SetBool(kPlayedGame, on); }

}  // namespace MainGame::Services
