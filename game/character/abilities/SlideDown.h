#pragma once
// SlideDown: the slide that traps and chutes put a character into. It runs while the action record's
// `slide` is in force: the capsule lowered, the character turned toward the slide direction and stood
// still by the walk (the chute's pushes move it). When the slide ends it leaves `isDone` for the roll.
#include <cstdint>

#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "game/character/abilities/AbstractAbility.h"
#include "game/character/abilities/Roll.h"

namespace Tarvick::Components {
class IMover;
class ICapsule;
}  // namespace Tarvick::Components

namespace Tarvick::Abilities {

class SlideDown : public AbstractAbility, public ISlideDone {
public:
    static constexpr const char* kSlideState = "Slide";
    static constexpr const char* kSecondSlideState = "Slide1";  // styleSlide 1

    void Awake() override;

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // The direction the character faces while sliding: `dir` normalised, or zero (which faces the
    // identity) when it is 1e-5 long or shorter.
    void SetSlideDirection(vl::Vector3 dir);
    vl::Vector3 SlideDirection() const { return _slideDirection; }
    // The record's `slide`; false without a record.
    bool GetState() const;
    void SetState(bool on, std::int32_t style);

    // ISlideDone
    bool IsSlideDone() const override { return isDone; }
    void ClearSlideDone() override { isDone = false; }

    // Editor-set.
    float capsuleHeightWhileSliding = 1.f;  // metres
    float rotationSpeed = 10.f;             // share of the turn per second (slerp factor x frame time)
    std::int32_t styleSlide = 0;            // 1 plays the second slide animation
    bool isDone = false;                    // a slide has ended; the roll takes it over

protected:
    VL_FIELDS_ACCESS(SlideDown);

    vl::Vector3 _slideDirection = vl::Vector3::forward;
    Components::IMover* _mover = nullptr;
    Components::ICapsule* _capsule = nullptr;
};

}  // namespace Tarvick::Abilities
