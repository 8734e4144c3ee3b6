/*
 * Keeps the player's data in two places: fields in memory for the coins and equipped items, and
 * the key-value store, which also holds ownership states and spin tickets. Ins() finds the shared
 * asset, OnInitData fills its fields from the store, and the setters with a field parameter write
 * both together. Ownership and spin counts have no field and are read from the store at each call.
 * Fields are not loaded by Ins() itself, so OnInitData has to run before they reflect the store.
 */
#include "game/foundation/player/UserData.h"

#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"

VL_RECORD(UserData, fields.Add("coin", &UserData::coin)
                        .Add("playerPet", &UserData::playerPet)
                        .Add("playerBalo", &UserData::playerBalo)
                        .Add("playerTrail", &UserData::playerTrail)
                        .Add("playerSkin", &UserData::playerSkin));

namespace {

// The asset is shared with every holder of its resource path, and changed in place like any loaded
// asset; the resources hand records out read-only, made from a non-const object.
std::shared_ptr<UserData>& InsSlot() {
    // Built on the first call, so it is ready even when that call comes during static
    // initialisation.
    static std::shared_ptr<UserData> ins;
    return ins;
}

// The value is unused; initialising it registers the reset hook once at program start.
const bool kResetHook = [] {
    vl::Engine::AddResetHook([] { UserData::ResetInstance(); });
    return true;
}();

}  // namespace

// Only a single match is kept. After a failure the slot stays empty, so the next call searches
// again, and several matches are refused rather than one being picked.
UserData* UserData::Ins() {
    std::shared_ptr<UserData>& ins = InsSlot();
    if (ins) return ins.get();
    auto found = vl::Resources::LoadAll<UserData>("");
    if (found.size() == 1) {
        ins = std::const_pointer_cast<UserData>(found.front());
    } else if (found.empty()) {
        vl::LogError("Can find Scriptableobject UserData");
    } else {
        vl::LogError("have multiple Scriptableobject UserData");
    }
    return ins.get();
}

void UserData::ResetInstance() { InsSlot().reset(); }

void UserData::OnInitData() {
    // A missing key gives the default passed here, so a fresh store yields no coins, three empty
    // slots and the first skin.
    coin = vl::PlayerPrefs::GetInt(Key_Coin, 0);
    playerPet = GetEnumData(Key_Player_Pet, PetType::Pet_None);
    playerBalo = GetEnumData(Key_Player_Balo, BaloType::WingsNone);
    playerTrail = GetEnumData(Key_Player_Trail, TrailType::Trail_None);
    playerSkin = GetEnumData(Key_Player_Skin, SkinType::get_character1);
    const std::int32_t bought = Code(ShopItemState::Bought);
    // Written without looking at the old state, so the default items count as owned from the first
    // load and the random draw cannot return them.
    SetDataState(MainGame::EnumName(PetType::Pet_None), bought);
    SetDataState(MainGame::EnumName(BaloType::WingsNone), bought);
    SetDataState(MainGame::EnumName(TrailType::Trail_None), bought);
    SetDataState(MainGame::EnumName(SkinType::get_character1), bought);
}

// Reloading after the deletion brings the fields back in line with the empty store. Spin tickets
// go as well, so GetSpinCount then returns 1.
void UserData::OnResetData() {
    vl::PlayerPrefs::DeleteAll();
    OnInitData();
}

void UserData::SetIntData(std::string_view key, std::int32_t& field, std::int32_t value) {
    field = value;
    vl::PlayerPrefs::SetInt(key, value);
    vl::PlayerPrefs::Save();
}

void UserData::SetBoolData(std::string_view key, bool& field, bool value) {
    field = value;
    vl::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

void UserData::SetBoolData(std::string_view key, bool value) {
    vl::PlayerPrefs::SetInt(key, value ? 1 : 0);
    vl::PlayerPrefs::Save();
}

bool UserData::GetBoolData(std::string_view key, bool defaultValue) const {
    // The default is encoded as 1 or 0 so that one comparison serves both cases. A stored 2 reads
    // as false.
    return vl::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void UserData::SetFloatData(std::string_view key, float& field, float value) {
    field = value;
    vl::PlayerPrefs::SetFloat(key, value);
}

void UserData::SetStringData(std::string_view key, std::string& field, std::string value) {
    field = std::move(value);
    // Passes the field, because value has been moved from by now.
    vl::PlayerPrefs::SetString(key, field);
}

void UserData::SetDataState(std::string_view key, std::int32_t state) { vl::PlayerPrefs::SetInt(key, state); }

std::int32_t UserData::GetDataState(std::string_view key, std::int32_t defaultValue) const {
    return vl::PlayerPrefs::GetInt(key, defaultValue);
}

// The id is appended without a separator: key "item" with id 12 is stored under "item12".
void UserData::SetDataState(std::string_view key, std::int32_t id, std::int32_t state) {
    SetDataState(std::string(key) + std::to_string(id), state);
}

std::int32_t UserData::GetDataState(std::string_view key, std::int32_t id, std::int32_t defaultValue) const {
    return GetDataState(std::string(key) + std::to_string(id), defaultValue);
}

// A key never stored reads as Buy and so counts as unowned. Any code other than Buy and BuyWithADS
// counts as owned, including Selecting.
bool UserData::IsUnowned(const std::string& key) const {
    const std::int32_t state = GetDataState(key, Code(ShopItemState::Buy));
    return state == Code(ShopItemState::Buy) || state == Code(ShopItemState::BuyWithADS);
}

// Adds in 64 bits so the sum cannot overflow before it is clamped: 2147483647 plus 1 stays
// 2147483647. On a fresh store, adding 2 gives 3, because the count starts at 1. A negative amount
// takes tickets away and may bring the count below zero.
void UserData::AddSpin(std::int32_t amount) {
    const std::int64_t sum = std::int64_t{GetSpinCount()} + amount;
    const std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    const std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    vl::PlayerPrefs::SetInt(SpinCountKey, static_cast<std::int32_t>(sum < lo ? lo : sum > hi ? hi : sum));
    vl::PlayerPrefs::Save();
}

std::int32_t UserData::GetSpinCount() const { return vl::PlayerPrefs::GetInt(SpinCountKey, 1); }

void UserData::SetSpinCount(std::int32_t value) {
    vl::PlayerPrefs::SetInt(SpinCountKey, value);
    vl::PlayerPrefs::Save();
}
