#pragma once
// The weapon catalogue and the trouser materials: records of the resources that no screen reads yet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "game/foundation/player/WeaponType.h"

struct WeaponItem {
    std::string name;
    WeaponType type = WeaponType::W_Hammer_1;
    std::int32_t cost = 0;  // coins
    std::int32_t ads = 0;   // coins of its rewarded-ad offer
};

VL_STRUCT(WeaponItem, fields.Add("name", &WeaponItem::name)
                          .Add("type", &WeaponItem::type)
                          .Add("cost", &WeaponItem::cost)
                          .Add("ads", &WeaponItem::ads));

struct WeaponData {
    std::vector<WeaponItem> weaponItems;

    const std::vector<WeaponItem>& WeaponItems() const { return weaponItems; }
    // The one item of that type; null, with an error, when there is none or more than one.
    const WeaponItem* GetWeaponItem(WeaponType type) const;
    // The type of the item after (before) the one of `type`, wrapping at the ends; a type not in the list
    // gives the first (last) item's. An empty list gives `type` back, with an error.
    WeaponType NextType(WeaponType type) const;
    WeaponType PrevType(WeaponType type) const;
};

struct PantData {
    std::vector<std::shared_ptr<const vl::Material>> materials;

    // Null, with an error, for an index outside the list.
    std::shared_ptr<const vl::Material> GetPant(std::int32_t index) const;
};
