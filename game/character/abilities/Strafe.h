#pragma once
// Strafe: a sideways walk that keeps the character facing the camera while the aim (zoom) input is held.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Components {
class IMover;
}

namespace Tarvick::Abilities {

class Strafe : public AbstractAbility {
public:
    void Awake() override;

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;

    // Editor-set.
    float strafeWalkSpeed = 2.f;  // m/s
    std::string strafeAnimState = "Strafe";
    std::string horizontalAnimFloat = "Horizontal";
    std::string verticalAnimFloat = "Vertical";

protected:
    VL_FIELDS_ACCESS(Strafe);

    vl::GameObject* Camera();

    Components::IMover* _mover = nullptr;
    vl::Ref<vl::GameObject> _camera;  // the main camera's object, found when first needed
    int _horizontalHash = 0;
    int _verticalHash = 0;
};

}  // namespace Tarvick::Abilities
