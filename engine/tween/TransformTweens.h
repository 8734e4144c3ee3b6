/*
 * Declares the functions that build transform tweens and return a handle, on which settings such
 * as ease, delay and loops can be chained. They cover moves, scales, rotations, shakes and
 * punches. A null transform logs a warning and gives a handle to a tween that is already killed.
 */
#pragma once
// Tweens of a transform's position, rotation and scale. Each targets the transform: destroying it kills
// the tween without completion, and DOKill(transform) kills them all.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace vl {

// A declaration is enough here, as only pointers are used; code that works with the transform
// itself needs its full header.
class Transform;

Tween DOMove(Transform* t, const Vector3& endValue, float duration);
// Drives one axis and leaves the other two free for other tweens.
Tween DOMoveX(Transform* t, float endValue, float duration);
Tween DOMoveY(Transform* t, float endValue, float duration);
Tween DOMoveZ(Transform* t, float endValue, float duration);
Tween DOLocalMove(Transform* t, const Vector3& endValue, float duration);
Tween DOLocalMoveX(Transform* t, float endValue, float duration);
Tween DOLocalMoveY(Transform* t, float endValue, float duration);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration);

// Local scale.
Tween DOScale(Transform* t, const Vector3& endValue, float duration);
// Brings all three axes to the same value.
Tween DOScale(Transform* t, float endValue, float duration);
Tween DOScaleX(Transform* t, float endValue, float duration);
Tween DOScaleY(Transform* t, float endValue, float duration);
Tween DOScaleZ(Transform* t, float endValue, float duration);

// Euler angles in degrees.
Tween DORotate(Transform* t, const Vector3& endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const Vector3& endValue, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, const Quaternion& endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& endValue, float duration);

// Strength is given per axis and has no default, so a call with only a duration picks the overload
// below.
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.f, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
// Strength is in degrees for each local Euler axis.
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                   float randomness = 90.f, bool fadeOut = true);
// Acts on the local position, as the position shakes do, but takes the punch before the duration.
Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);
Tween DOPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.f);

// Kills every tween whose target is this transform; the count killed.
int DOKill(Transform* t, bool complete = false);

}  // namespace vl
