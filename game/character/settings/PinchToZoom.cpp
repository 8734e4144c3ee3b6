/*
 * Turns the stored zoom preference into the follow camera's distance, starting from a default and
 * overwriting it on each Update.
 */
#include "game/character/settings/PinchToZoom.h"

#include "engine/math/Mathf.h"
#include "engine/render/VirtualCamera.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/foundation/prefs/GamePreference.h"

namespace Tarvick::UI {

VL_COMPONENT(PinchToZoom, fields.Add("minDistance", &PinchToZoom::minDistance)
                              .Add("maxDistance", &PinchToZoom::maxDistance)
                              .Add("defaultDistance", &PinchToZoom::defaultDistance)
                              .Add("thirdPersonFollow", &PinchToZoom::thirdPersonFollow)
                              .Add("ability", &PinchToZoom::ability));

PinchToZoom::PinchToZoom()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {}

void PinchToZoom::Awake() {
    if (AbilityScheduler* scheduler = ability.get()) _action = scheduler->characterActions();
}

void PinchToZoom::Start() {
    // Stays in force when there is no preference service, since Update then leaves the camera
    // alone.
    if (vl::VirtualCamera* camera = thirdPersonFollow.get()) camera->cameraDistance = defaultDistance;
}

// Linear between the two limits: with 2 and 4, a zoom of 0.25 gives 2 + 0.25 x 2 = 2.5, and 1.7 is
// clamped to 1 and gives 4.
float PinchToZoom::DistanceFor(float zoom) const {
    return minDistance + vl::Mathf::Clamp01(zoom) * (maxDistance - minDistance);
}

void PinchToZoom::Update() {
    vl::VirtualCamera* camera = thirdPersonFollow.get();
    if (!camera || !preferenceService) return;
    camera->cameraDistance = DistanceFor(preferenceService->GetCameraZoom());
}

}  // namespace Tarvick::UI
