#pragma once
// The player's data: the coin balance, the four equipped outfit slots, every outfit item's ownership
// state (stored under the item's member name) and the spin tickets, all in the key-value store. One
// asset of the resources, reached through UserData::Ins(). Its setters decide which writes flush the
// store: only SetIntData, SetBoolData(key, value) and the spin-count setters do.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/player/BaloType.h"
#include "game/foundation/player/PetType.h"
#include "game/foundation/player/ShopItemState.h"
#include "game/foundation/player/ShopManager.h"
#include "game/foundation/player/ShopType.h"
#include "game/foundation/player/SkinType.h"
#include "game/foundation/player/TrailType.h"
#include "game/foundation/tools/EnumNames.h"

struct UserData {
    static constexpr const char* Key_Coin = "user_cash";        // shared with the game manager's cash
    static constexpr const char* Key_Player_Pet = "PlayerHat";  // holds the pet, whatever the key says
    static constexpr const char* Key_Player_Balo = "PlayerBalos";
    static constexpr const char* Key_Player_Trail = "PlayerTrail";
    static constexpr const char* Key_Player_Skin = "PlayerSkin";
    static constexpr const char* SpinCountKey = "SpinCount";

    // The one player data asset, loaded on first use and kept; null (with an error logged at each call)
    // when the resources hold none or more than one.
    static UserData* Ins();
    // Forgets the loaded asset (the engine's reset does it, so a test starts from the resources again).
    static void ResetInstance();

    // In memory; OnInitData loads them. `coin` is re-read only there, so cash written by the game
    // manager straight to the store shows here at the next shop manager.
    std::int32_t coin = 0;
    PetType playerPet = PetType::Pet_None;
    BaloType playerBalo = BaloType::WingsNone;
    TrailType playerTrail = TrailType::Trail_None;
    SkinType playerSkin = SkinType::get_character1;

    // Loads the fields and marks the four default items (no pet, wings or trail, the first skin) owned,
    // turning an Equipped mark on them back into Bought. Never flushes.
    void OnInitData();
    // Deletes every key of the store, then OnInitData.
    void OnResetData();

    void SetIntData(std::string_view key, std::int32_t& field, std::int32_t value);  // flushes
    void SetBoolData(std::string_view key, bool& field, bool value);                 // no flush
    void SetBoolData(std::string_view key, bool value);                              // flushes
    bool GetBoolData(std::string_view key, bool defaultValue) const;     // true only for a stored 1
    void SetFloatData(std::string_view key, float& field, float value);  // no flush
    void SetStringData(std::string_view key, std::string& field, std::string value);  // no flush
    void SetDataState(std::string_view key, std::int32_t state);                      // no flush
    std::int32_t GetDataState(std::string_view key, std::int32_t defaultValue) const;
    // The same under key + the id's decimal text.
    void SetDataState(std::string_view key, std::int32_t id, std::int32_t state);
    std::int32_t GetDataState(std::string_view key, std::int32_t id, std::int32_t defaultValue) const;

    // Enumerations stored as their numbers; none of these flush.
    template <class T>
    void SetEnumData(std::string_view key, T value) {
        vl::PlayerPrefs::SetInt(key, static_cast<std::int32_t>(value));
    }
    template <class T>
    void SetEnumData(std::string_view key, T& field, T value) {
        field = value;
        SetEnumData(key, value);
    }
    // Any stored number is taken as it is, also one that no member has.
    template <class T>
    T GetEnumData(std::string_view key, T defaultValue) const {
        return static_cast<T>(vl::PlayerPrefs::GetInt(key, static_cast<std::int32_t>(defaultValue)));
    }

    // An item not owned becomes Equipped; an owned one is left as it is. Both are told in the log.
    template <class T>
    void UnlockItem(T item) {
        const std::string name = MainGame::EnumName(item);
        const auto state = static_cast<ShopItemState>(GetDataState(name, Code(ShopItemState::Buy)));
        if (state == ShopItemState::Buy) {
            SetDataState(name, Code(ShopItemState::Equipped));
            vl::LogFormat("Bạn đã mở khóa {}: {}", MainGame::EnumTypeName<T>(), name);
        } else if (state == ShopItemState::Bought) {
            vl::LogFormat("{} {} đã được mở khóa từ trước.", MainGame::EnumTypeName<T>(), name);
        }
    }

    // Gives the player `newItem` and puts it in the slot: the item equipped so far becomes Bought, the
    // new one is unlocked, the slot field and its key take it, and the shop manager's outfit (when it
    // has a live one) is dressed in it. Nothing is flushed.
    template <class T>
    void ClaimAndEquip(T newItem, T& currentItem, std::string_view playerKey, ShopType shopType) {
        SetDataState(MainGame::EnumName(currentItem), Code(ShopItemState::Bought));
        UnlockItem(newItem);
        SetEnumData(playerKey, currentItem, newItem);
        if (ISkin* skin = ShopManager::Ins()->currentSkin.get())
            skin->TryCloth(shopType, static_cast<std::int32_t>(newItem));
    }

    // One item of T not owned yet (Buy or BuyWithADS), drawn uniformly in value order; when the player
    // owns them all, a warning and the value 0 of T (the "none" item, or no item at all for skins).
    template <class T>
    T GetRandomUnownedItem() const {
        std::vector<T> unowned;
        for (T value : MainGame::EnumValues<T>()) {
            if (IsUnowned(MainGame::EnumName(value))) unowned.push_back(value);
        }
        if (!unowned.empty())
            return unowned[static_cast<std::size_t>(vl::Random::Range(0, int(unowned.size())))];
        vl::LogWarningFormat("Người chơi đã sở hữu toàn bộ {}.", MainGame::EnumTypeName<T>());
        return static_cast<T>(0);
    }
    template <class T>
    bool HasUnownedItems() const {
        for (T value : MainGame::EnumValues<T>()) {
            if (IsUnowned(MainGame::EnumName(value))) return true;
        }
        return false;
    }

    SkinType GetRandomSkin() const { return GetRandomUnownedItem<SkinType>(); }
    PetType GetRandomPet() const { return GetRandomUnownedItem<PetType>(); }
    BaloType GetRandomBalo() const { return GetRandomUnownedItem<BaloType>(); }
    TrailType GetRandomTrail() const { return GetRandomUnownedItem<TrailType>(); }

    void AddSpin(std::int32_t amount);      // flushes; the count saturates at the int32 range
    std::int32_t GetSpinCount() const;      // 1 on a fresh store
    void SetSpinCount(std::int32_t value);  // flushes

private:
    static constexpr std::int32_t Code(ShopItemState s) { return static_cast<std::int32_t>(s); }
    bool IsUnowned(const std::string& key) const;
};
