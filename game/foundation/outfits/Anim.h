#pragma once
// Rebinds the animator on its own object one frame after it was created, once the model under it is in
// place.
#include "engine/anim/Animator.h"
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Anim final : public vl::Component {
public:
    void Awake() override;

private:
    vl::Routine RebindLater();
    vl::Ref<vl::Animator> animator;
};
