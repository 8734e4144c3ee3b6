/*
 * Builds tweens that drive one property of a transform. The public functions choose the property
 * and pass their numbers on to a private builder for a vector, a single axis, a quaternion, a
 * shake or a punch. The builders create the core through Make, add what is particular to them, and
 * finish in Handle, which wraps the core for the caller. Handle has to come last, since it kills
 * the core when the transform is null.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/Pool.h"
#include "engine/tween/detail/Values.h"

namespace vl {

namespace td = tween::detail;
using td::TransformProp;
using td::TweenCore;

namespace {
// A tween of one of t's properties, targeting t. `axes` leaves the axes it lacks to whoever else moves
// them.
TweenCore* Make(Transform* t, TransformProp prop, const td::Floats& end, float duration,
                std::uint8_t axes = 7) {
    // The transform is held twice: in the value as the thing to move, and as the target by which
    // kills find the tween. SetTarget later changes only the second.
    TweenCore* c = td::MakeValue(td::TransformValue{Ref<Transform>(t), prop, axes}, duration);
    c->target = Ref<Object>(t);
    c->hasTarget = true;
    c->endv = end;
    return c;
}

// The handle of a transform tween made ready; made on a null transform, it is killed at once.
Tween Handle(TweenCore* c, const Transform* t) {
    // The core already exists even for a null transform, so it has to be ended, not just dropped.
    // The caller still gets a handle, and as Live() rejects a killed core, settings chained on it
    // do nothing.
    if (!t) {
        LogWarning("Transform tween on a null transform; it is killed at once");
        td::Kill(c, false);
    }
    return td::TweenAccess::Make<Tween>(c);
}

Tween Vec(Transform* t, TransformProp prop, const Vector3& v, float d, RotateMode mode = RotateMode::Fast) {
    TweenCore* c = Make(t, prop, {v.x, v.y, v.z, 0}, d);
    c->rotateMode = mode;
    return Handle(c, t);
}
// Puts the value in the place of its axis and sets only that bit of the mask. For axis 1 and value
// 5 the end is {0, 5, 0, 0} and the mask is 2, so the zeros for x and z are not aimed at.
Tween Axis(Transform* t, TransformProp prop, int axis, float value, float d) {
    td::Floats end{};
    end[static_cast<std::size_t>(axis)] = value;
    return Handle(Make(t, prop, end, d, static_cast<std::uint8_t>(1u << axis)), t);
}
Tween Rotation(Transform* t, TransformProp prop, const Quaternion& q, float d) {
    return Handle(Make(t, prop, {q.x, q.y, q.z, q.w}, d), t);
}
Tween Shaking(Transform* t, TransformProp prop, const Vector3& strength, float duration, int vibrato,
              float randomness, bool fadeOut) {
    // A shake is given no end value: zeros go in, and SetShake puts its settings on the core
    // before Handle gets it.
    TweenCore* c = Make(t, prop, {}, duration);
    td::SetShake(c, strength, vibrato, randomness, fadeOut);
    return Handle(c, t);
}
Tween Punching(Transform* t, TransformProp prop, const Vector3& punch, float duration, int vibrato,
               float elasticity) {
    TweenCore* c = Make(t, prop, {}, duration);
    td::SetPunch(c, punch, vibrato, elasticity);
    return Handle(c, t);
}
}  // namespace

Tween DOMove(Transform* t, const Vector3& v, float d) { return Vec(t, TransformProp::Position, v, d); }
// Tweens of different axes can share one transform, since their masks, 1, 2 and 4, do not overlap.
Tween DOMoveX(Transform* t, float v, float d) { return Axis(t, TransformProp::Position, 0, v, d); }
Tween DOMoveY(Transform* t, float v, float d) { return Axis(t, TransformProp::Position, 1, v, d); }
Tween DOMoveZ(Transform* t, float v, float d) { return Axis(t, TransformProp::Position, 2, v, d); }
Tween DOLocalMove(Transform* t, const Vector3& v, float d) {
    return Vec(t, TransformProp::LocalPosition, v, d);
}
Tween DOLocalMoveX(Transform* t, float v, float d) { return Axis(t, TransformProp::LocalPosition, 0, v, d); }
Tween DOLocalMoveY(Transform* t, float v, float d) { return Axis(t, TransformProp::LocalPosition, 1, v, d); }
Tween DOLocalMoveZ(Transform* t, float v, float d) { return Axis(t, TransformProp::LocalPosition, 2, v, d); }

Tween DOScale(Transform* t, const Vector3& v, float d) { return Vec(t, TransformProp::LocalScale, v, d); }
Tween DOScale(Transform* t, float v, float d) {
    return Vec(t, TransformProp::LocalScale, Vector3(v, v, v), d);
}
Tween DOScaleX(Transform* t, float v, float d) { return Axis(t, TransformProp::LocalScale, 0, v, d); }
Tween DOScaleY(Transform* t, float v, float d) { return Axis(t, TransformProp::LocalScale, 1, v, d); }
Tween DOScaleZ(Transform* t, float v, float d) { return Axis(t, TransformProp::LocalScale, 2, v, d); }

// The mode is passed on only for Euler angles; the move and scale tweens leave it at
// RotateMode::Fast.
Tween DORotate(Transform* t, const Vector3& v, float d, RotateMode mode) {
    return Vec(t, TransformProp::Euler, v, d, mode);
}
Tween DOLocalRotate(Transform* t, const Vector3& v, float d, RotateMode mode) {
    return Vec(t, TransformProp::LocalEuler, v, d, mode);
}
Tween DORotateQuaternion(Transform* t, const Quaternion& q, float d) {
    // A quaternion end takes no RotateMode, so the core keeps the one it was created with.
    return Rotation(t, TransformProp::Rotation, q, d);
}
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& q, float d) {
    return Rotation(t, TransformProp::LocalRotation, q, d);
}

Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    // Drives the local position, so a transform with a parent shakes relative to that parent.
    return Shaking(t, TransformProp::LocalPosition, strength, duration, vibrato, randomness, fadeOut);
}
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    // Shakes the local Euler angles, so strength is in degrees.
    return Shaking(t, TransformProp::LocalEuler, strength, duration, vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    return Shaking(t, TransformProp::LocalScale, strength, duration, vibrato, randomness, fadeOut);
}
Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punching(t, TransformProp::LocalPosition, punch, duration, vibrato, elasticity);
}
Tween DOPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punching(t, TransformProp::LocalEuler, punch, duration, vibrato, elasticity);
}
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punching(t, TransformProp::LocalScale, punch, duration, vibrato, elasticity);
}

// Matches by target, not by property: it also ends a tween given this transform through SetTarget,
// and misses one whose target was changed to another object.
int DOKill(Transform* t, bool complete) { return Tweens::Kill(t, complete); }

}  // namespace vl
