#pragma once
// A self-contained hat shop with its own gold wallet, apart from the coins and the outfit shop: each hat
// is bought once with gold, then worn with a second tap. Its wallet and hats live under "Gold",
// "OwnedHats" (member names joined by ",") and "CurrentHat".
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ui/hats/HatData.h"
#include "game/ui/hats/HatID.h"

class HatShopUI final : public vl::Component {
public:
    static constexpr const char* Key_Gold = "Gold";
    static constexpr const char* Key_OwnedHats = "OwnedHats";
    static constexpr const char* Key_CurrentHat = "CurrentHat";

    std::vector<std::shared_ptr<const HatData>> hatList;  // editor-set, in row order
    vl::TemplateRef itemPrefab;                           // editor-set: a row carrying HatItemUI
    vl::Ref<vl::Transform> shopContentParent;             // editor-set: where the rows go

    std::int32_t gold = 500;
    std::vector<HatID> ownedHats;
    HatID currentHat = HatID::CowboyHat;

    void Start() override;

    void EquipHat(HatID id);
    // Worn: nothing. Owned: worn. Not owned: bought when the gold covers the price, not worn.
    void OnHatClicked(const HatData& hat);

    // Reads the keys; stored names that are no hat are skipped with a warning.
    void LoadData();
    void SaveData();  // then flushes
    // Replaces every row by a fresh one per hat of hatList.
    void PopulateShop();

private:
    bool Owns(HatID id) const;
};
