/*
 * Turns the stored hat name into an id once, at start, and instantiates that hat's prefab under
 * the attach point. With no stored choice the cowboy hat is used. A hat chosen later does not
 * reach a model that has already started.
 */
#include "game/ui/hats/HatSpawner.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ui/hats/HatShopUI.h"

VL_COMPONENT(HatSpawner, fields.Add("hatDatas", &HatSpawner::hatDatas)
                             .Add("hatAttachPoint", &HatSpawner::hatAttachPoint));

void HatSpawner::Start() {
    const std::string stored = vl::PlayerPrefs::GetString(HatShopUI::Key_CurrentHat, "CowboyHat");
    const auto id = ParseHatID(stored);
    if (!id) {
        vl::LogWarningFormat("HatSpawner: \"{}\" in {} is no hat; none worn.", stored,
                             HatShopUI::Key_CurrentHat);
        return;
    }
    vl::Transform* at = hatAttachPoint.get();
    if (!at) return;
    for (const std::shared_ptr<const HatData>& hat : hatDatas) {
        // The first match wins: with duplicate ids the later entries are ignored, even when the
        // first has no prefab.
        if (!hat || hat->id != *id) continue;
        if (hat->hatPrefab) vl::Instantiate(hat->hatPrefab, at->position(), at->rotation(), at);
        return;
    }
}
