#pragma once
// One hat of the hat shop, a record of the resources (Data/Hats/...).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/ui/hats/HatID.h"

struct HatData {
    HatID id = HatID::CowboyHat;
    std::string hatName;
    std::int32_t price = 0;     // gold
    vl::TemplateRef hatPrefab;  // the model worn; none shows nothing
    std::shared_ptr<const vl::Sprite> previewIcon;
};
