#include "game/foundation/player/ShopManager.h"

#include "engine/data/ComponentRegistry.h"
#include "game/foundation/player/UserData.h"

VL_COMPONENT(ShopManager, fields.Add("currentSkin", &ShopManager::currentSkin));

void ShopManager::Awake() {
    // Without the player data asset Ins() has logged why; there is nothing to load.
    if (UserData* data = UserData::Ins()) data->OnInitData();
}

void ShopManager::Start() {
    if (ISkin* skin = currentSkin.get()) {
        skin->OnTakeClothsData();
        skin->WearClothes();
    }
}
