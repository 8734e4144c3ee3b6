/*
 * Walks the character in any direction while its heading stays locked to the camera's. It starts
 * and continues only while the zoom input is held and the mover is grounded. Each update feeds one
 * stick reading to both the mover and the animator's two floats, so movement and animation blend
 * agree.
 */
#include "game/character/abilities/Strafe.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(Strafe, fields.Base<AbstractAbility>()
                         .Add("strafeWalkSpeed", &Strafe::strafeWalkSpeed)
                         .Add("strafeAnimState", &Strafe::strafeAnimState)
                         .Add("horizontalAnimFloat", &Strafe::horizontalAnimFloat)
                         .Add("verticalAnimFloat", &Strafe::verticalAnimFloat));

namespace {
constexpr float kFloatDamp = 0.1f;  // seconds of smoothing of the animator's strafe floats
}

void Strafe::Awake() {
    _mover = GetComponent<Components::IMover>();
    // Hashed once here, so renaming the floats after Awake has no effect on UpdateAbility.
    _horizontalHash = vl::StringToHash(horizontalAnimFloat);
    _verticalHash = vl::StringToHash(verticalAnimFloat);
}

vl::GameObject* Strafe::Camera() {
    // While no main camera exists the reference stays empty, so the next call searches again.
    if (!_camera) {
        if (vl::Camera* camera = vl::Camera::main()) _camera = camera->gameObject();
    }
    return _camera.get();
}

bool Strafe::ReadyToRun() { return _mover && _action && _mover->IsGrounded() && _action->zoom; }

void Strafe::OnStartAbility() { SetAnimationState(strafeAnimState, 0.1f); }

void Strafe::UpdateAbility() {
    if (!_mover || !_action) return;
    // The same two conditions as ReadyToRun: releasing zoom or leaving the ground ends the strafe.
    if (!_action->zoom || !_mover->IsGrounded()) {
        StopAbility();
        if (!IsAbilityRunning()) return;
    }
    const vl::Vector2 move = _action->move;
    _mover->Move(move, strafeWalkSpeed, false);
    // Only the camera's yaw is taken, so looking up or down does not tilt the character; without a
    // camera the rotation stays as it is.
    if (vl::GameObject* camera = Camera())
        transform()->set_rotation(vl::Quaternion::Euler(0.f, camera->transform()->eulerAngles().y, 0.f));
    if (_animator) {
        const float dt = vl::Time::deltaTime();
        _animator->SetFloat(_horizontalHash, move.x, kFloatDamp, dt);
        _animator->SetFloat(_verticalHash, move.y, kFloatDamp, dt);
    }
}

}  // namespace Tarvick::Abilities
