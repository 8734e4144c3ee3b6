#pragma once
// The shop catalogue's records: ShopItemData<> holds what every item has (icon, coin cost, ad coins),
// ShopItemData<T> adds the item's enumeration value, and ShopItemDatas<T> is one category's list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/tools/EnumNames.h"

template <class T = void>
struct ShopItemData;

template <>
struct ShopItemData<void> {
    std::shared_ptr<const vl::Sprite> icon;
    std::int32_t cost = 0;  // coins
    std::int32_t ads = 0;   // coins one rewarded ad gives in the shop; 0 or less: an ad unlocks the item
};

template <class T>
struct ShopItemData : ShopItemData<void> {
    T type{};
};

template <class T>
struct ShopItemDatas {
    std::vector<ShopItemData<T>> ts;

    const std::vector<ShopItemData<T>>& Ts() const { return ts; }

    // The first record of that item; null, with an error, when the catalogue has none.
    const ShopItemData<T>* GetHat(T t) const {
        for (const ShopItemData<T>& record : ts) {
            if (record.type == t) return &record;
        }
        vl::LogErrorFormat("❌ Không tìm thấy {} = {} trong ShopData!", MainGame::EnumTypeName<T>(),
                           MainGame::EnumName(t));
        return nullptr;
    }
};

// Field declarations for the loader (the generic forms of VL_STRUCT).
inline const char* VlStructName(ShopItemData<void>*) { return "ShopItemData"; }
inline void VlDescribeStruct(ShopItemData<void>*, vl::FieldList<ShopItemData<void>>& fields) {
    fields.Add("icon", &ShopItemData<void>::icon)
        .Add("cost", &ShopItemData<void>::cost)
        .Add("ads", &ShopItemData<void>::ads);
}

template <class T>
const char* VlStructName(ShopItemData<T>*) {
    static const std::string name = "ShopItemData<" + MainGame::EnumTypeName<T>() + ">";
    return name.c_str();
}
template <class T>
void VlDescribeStruct(ShopItemData<T>*, vl::FieldList<ShopItemData<T>>& fields) {
    fields.template Base<ShopItemData<void>>().Add("type", &ShopItemData<T>::type);
}

template <class T>
const char* VlStructName(ShopItemDatas<T>*) {
    static const std::string name = "ShopItemDatas<" + MainGame::EnumTypeName<T>() + ">";
    return name.c_str();
}
template <class T>
void VlDescribeStruct(ShopItemDatas<T>*, vl::FieldList<ShopItemDatas<T>>& fields) {
    fields.Add("ts", &ShopItemDatas<T>::ts);
}
