/*
 * Builds the store keys for values kept per scene, sound or map and reads or writes them straight
 * through PlayerPrefs, while the ad, settings and rating calls pass unchanged to
 * PreferenceService. The object holds no value itself, so a setter and its getter meet only
 * because both take their key from the same helper or constant. Getters supply the default for a
 * key that was never written, and the map unlock flags use the service's codec, so they have the
 * same 1 or 0 form as its switches.
 */
#include "game/foundation/prefs/GamePreference.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "game/foundation/prefs/PreferenceService.h"

namespace MainGame::Scripts::GameService::Preference {

using Services::PreferenceService;
namespace Codec = Services::PreferenceCodec;

namespace {
// The key text is the link to values already saved on a device: with another prefix, earlier
// progress would read as its default. Scene "Map 1" gives "user_checkPoint_Map 1".
std::string CheckPointKey(const std::string& scene) { return "user_checkPoint_" + scene; }
// The percentage ends the key, so one scene keeps a separate time for each share: "Map 1" gives
// "user_time_map_Map 1_70" for 70 and "user_time_map_Map 1_-1" for the current run.
std::string TimeKey(const std::string& scene, std::int32_t percent) {
    return "user_time_map_" + scene + "_" + vl::ToString(percent);
}
std::string VolumeKey(const std::string& name) { return "user_volume_" + name; }
// No underscore stands before the name, unlike in the other builders: "Ice" gives "user_mapIce".
std::string MapKey(const std::string& name) { return "user_map" + name; }
constexpr const char* kCash = "user_cash";
constexpr const char* kLevel = "user_level";
constexpr const char* kFirstOpenLevel = "user_first_open_level";
constexpr const char* kCameraSens = "user_camera_sens";
constexpr const char* kCameraZoom = "user_camera_zoom";
// ClearTime's order: the checkpoint shares first, the current run last.
constexpr std::int32_t kTimePercents[] = {100, 70, 50, 20, -1};
}  // namespace

std::shared_ptr<IGamePreference> GamePreference::Instance() { return std::make_shared<GamePreference>(); }

// In this call and the forwarding ones below, the temporary service lives until the end of the
// full expression, which is long enough for the call.
bool GamePreference::IsFirstOpen() { return PreferenceService::Instance()->IsFirstOpen(); }
void GamePreference::UpdateFirstOpen() { PreferenceService::Instance()->UpdateFirstOpen(); }
std::int64_t GamePreference::GetLastTimeShowInters() {
    return PreferenceService::Instance()->GetLastTimeShowInters();
}
void GamePreference::SetLastTimeShowInters(std::int64_t time) {
    PreferenceService::Instance()->SetLastTimeShowInters(time);
}
void GamePreference::IncreaseInterShow() { PreferenceService::Instance()->IncreaseInterShow(); }
std::int32_t GamePreference::GetCountInterShow() {
    return PreferenceService::Instance()->GetCountInterShow();
}
std::int32_t GamePreference::GetLastGameFPS() { return PreferenceService::Instance()->GetLastGameFPS(); }
void GamePreference::SetLastGameFPS(std::int32_t fps) { PreferenceService::Instance()->SetLastGameFPS(fps); }
bool GamePreference::IsEnableSound() { return PreferenceService::Instance()->IsEnableSound(); }
void GamePreference::SetEnableSound(bool on) { PreferenceService::Instance()->SetEnableSound(on); }
bool GamePreference::IsEnableMMusic() { return PreferenceService::Instance()->IsEnableMMusic(); }
void GamePreference::SetEnableMMusic(bool on) { PreferenceService::Instance()->SetEnableMMusic(on); }
bool GamePreference::IsEnableVibrate() { return PreferenceService::Instance()->IsEnableVibrate(); }
void GamePreference::SetEnableVibrate(bool on) { PreferenceService::Instance()->SetEnableVibrate(on); }
void GamePreference::SetNeverShowRate(bool on) { PreferenceService::Instance()->SetNeverShowRate(on); }
bool GamePreference::IsNeverShowRate() { return PreferenceService::Instance()->IsNeverShowRate(); }
void GamePreference::SetShownNativeRate(bool on) { PreferenceService::Instance()->SetShownNativeRate(on); }
bool GamePreference::IsShownNativeRate() { return PreferenceService::Instance()->IsShownNativeRate(); }
void GamePreference::SetLastTimeShowRate(std::int64_t time) {
    PreferenceService::Instance()->SetLastTimeShowRate(time);
}
std::int64_t GamePreference::GetLastTimeShowRate() {
    return PreferenceService::Instance()->GetLastTimeShowRate();
}
bool GamePreference::IsPlayedGame() { return PreferenceService::Instance()->IsPlayedGame(); }
void GamePreference::SetPlayedGame(bool on) { PreferenceService::Instance()->SetPlayedGame(on); }

void GamePreference::SetCheckPointLast(const std::string& scene, std::int32_t index) {
    vl::PlayerPrefs::SetInt(CheckPointKey(scene), index);
}
// Gives 0 both for a scene without a stored checkpoint and for a stored index 0; a caller can't
// tell the two apart.
std::int32_t GamePreference::GetCheckPointLast(const std::string& scene) {
    return vl::PlayerPrefs::GetInt(CheckPointKey(scene), 0);
}

// Replaces the balance instead of adding to it: with 200 held, a gain of 50 means passing 250. No
// range is checked here.
void GamePreference::SetCash(std::int32_t cash) { vl::PlayerPrefs::SetInt(kCash, cash); }
std::int32_t GamePreference::GetCash() { return vl::PlayerPrefs::GetInt(kCash, 0); }

void GamePreference::SetLevel(std::int32_t level) { vl::PlayerPrefs::SetInt(kLevel, level); }
std::int32_t GamePreference::GetLevel() { return vl::PlayerPrefs::GetInt(kLevel, 0); }

void GamePreference::SetFirstOpenLevel(std::int32_t value) {
    vl::PlayerPrefs::SetInt(kFirstOpenLevel, value);
}
std::int32_t GamePreference::GetFirstOpenLevel() { return vl::PlayerPrefs::GetInt(kFirstOpenLevel, 0); }

void GamePreference::SetTime(float time, const std::string& scene, std::int32_t percent) {
    vl::PlayerPrefs::SetFloat(TimeKey(scene, percent), time);
}
// A time of 0 stands for none recorded, whether the key was never written or ClearTime reset it.
float GamePreference::GetTime(const std::string& scene, std::int32_t percent) {
    return vl::PlayerPrefs::GetFloat(TimeKey(scene, percent), 0.f);
}
// Writes 0 under each key and leaves the keys in place. Only the percentages in kTimePercents are
// reached, so a time stored under another one, say 30, would survive; a new share has to join that
// list.
void GamePreference::ClearTime(const std::string& scene) {
    for (std::int32_t percent : kTimePercents) SetTime(0.f, scene, percent);
}

// Stored as given, without clamping; keeping to 0..1 is up to the caller.
void GamePreference::SetVolumeSound(const std::string& name, float volume) {
    vl::PlayerPrefs::SetFloat(VolumeKey(name), volume);
}
float GamePreference::GetVolumeSound(const std::string& name) {
    return vl::PlayerPrefs::GetFloat(VolumeKey(name), 1.f);
}

void GamePreference::SetCameraSens(float value) { vl::PlayerPrefs::SetFloat(kCameraSens, value); }
// A sensitivity never set reads as 0, the same as a stored 0.
float GamePreference::GetCameraSens() { return vl::PlayerPrefs::GetFloat(kCameraSens, 0.f); }
void GamePreference::SetCameraZoom(float value) { vl::PlayerPrefs::SetFloat(kCameraZoom, value); }
// The 0.4 applies only while the key is absent; a stored 0 comes back as 0.
float GamePreference::GetCameraZoom() { return vl::PlayerPrefs::GetFloat(kCameraZoom, 0.4f); }

bool GamePreference::GetUnlockMap(const std::string& name) { return Codec::GetBool(MapKey(name), false); }
void GamePreference::SetUnlockMap(const std::string& name) { Codec::SetBool(MapKey(name), true); }

}  // namespace MainGame::Scripts::GameService::Preference
