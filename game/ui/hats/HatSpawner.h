#pragma once
// Puts the worn hat of the hat shop ("CurrentHat") on a model when it starts.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/hats/HatData.h"

class HatSpawner final : public vl::Component {
public:
    std::vector<std::shared_ptr<const HatData>> hatDatas;  // editor-set
    vl::Ref<vl::Transform> hatAttachPoint;                 // editor-set: the hat goes under it

    void Start() override;
};
