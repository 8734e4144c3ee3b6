/*
 * Answers lookups over two lists that are registered as data fields: weapons by type and materials
 * by index. A single-item lookup insists on a unique match, while stepping works on list positions
 * and hands back the neighbour's type. Failures are logged, and the caller gets null or its own
 * type back.
 */
#include "game/foundation/player/WeaponData.h"

#include "engine/core/Log.h"
#include "game/foundation/tools/EnumNames.h"

VL_RECORD(WeaponData, fields.Add("weaponItems", &WeaponData::weaponItems));
VL_RECORD(PantData, fields.Add("materials", &PantData::materials));

namespace {

int IndexOf(const std::vector<WeaponItem>& items, WeaponType type) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].type == type) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

const WeaponItem* WeaponData::GetWeaponItem(WeaponType type) const {
    const WeaponItem* found = nullptr;
    int count = 0;
    for (const WeaponItem& item : weaponItems) {
        if (item.type != type) continue;
        // Counting goes on past the first match so that duplicates are caught and the error can
        // give their number.
        if (count++ == 0) found = &item;
    }
    if (count == 1) return found;
    vl::LogErrorFormat("WeaponData: {} weapons of type {}, expected exactly one", count,
                       MainGame::EnumName(type));
    return nullptr;
}

WeaponType WeaponData::NextType(WeaponType type) const {
    if (weaponItems.empty()) {
        vl::LogError("WeaponData: no weapons to step through");
        return type;
    }
    const int at = IndexOf(weaponItems, type);
    // With three weapons, position 2 gives (2 + 1) % 3 = 0; a missing type (-1) also gives 0.
    const std::size_t next = at < 0 ? 0 : (static_cast<std::size_t>(at) + 1) % weaponItems.size();
    return weaponItems[next].type;
}

WeaponType WeaponData::PrevType(WeaponType type) const {
    if (weaponItems.empty()) {
        vl::LogError("WeaponData: no weapons to step through");
        return type;
    }
    const int at = IndexOf(weaponItems, type);
    const std::size_t last = weaponItems.size() - 1;
    // One test covers both the first item and a missing type, and keeps the subtraction from going
    // below zero.
    const std::size_t prev = at <= 0 ? last : static_cast<std::size_t>(at) - 1;
    return weaponItems[prev].type;
}

std::shared_ptr<const vl::Material> PantData::GetPant(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) {
        vl::LogErrorFormat("PantData: no material at index {} (it has {})", index, materials.size());
        return nullptr;
    }
    return materials[static_cast<std::size_t>(index)];
}
