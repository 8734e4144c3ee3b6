#pragma once
// PinchToZoom: the follow camera's distance from the stored zoom preference, read every frame so the
// settings slider takes effect on the next frame: minDistance at 0, maxDistance at 1 (clamped).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/CharacterActions.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace vl {
class VirtualCamera;
}

namespace Tarvick {
class AbilityScheduler;
}

namespace Tarvick::UI {

class PinchToZoom : public vl::Component {
public:
    PinchToZoom();

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetActionReference(std::shared_ptr<CharacterActions> record) { _action = std::move(record); }
    // The distance a stored zoom gives, metres.
    float DistanceFor(float zoom) const;

    // Editor-set.
    float minDistance = 2.f;      // metres, at zoom 0
    float maxDistance = 4.f;      // metres, at zoom 1
    float defaultDistance = 3.f;  // metres, until the first frame reads the preference
    vl::Ref<vl::VirtualCamera> thirdPersonFollow;
    vl::Ref<AbilityScheduler> ability;

private:
    std::shared_ptr<CharacterActions> _action;
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;
};

}  // namespace Tarvick::UI
