#pragma once
// The values tweens move: start and end worked out at the first step, eased progress turned into a
// value (a shake's or punch's offset from the start), and the makers shared by the verbs.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/tween/detail/TweenCore.h"

namespace vl::tween::detail {

// A core moving `value` over `duration` seconds (negative: 0).
TweenCore* MakeValue(ValueAccess value, float duration);
// Turn a fresh core into a shake or a punch around its start.
void SetShake(TweenCore* c, Vector3 strength, int vibrato, float randomness, bool fadeOut);
void SetPunch(TweenCore* c, Vector3 punch, int vibrato, float elasticity);

// Reads the start (unless given) and works out the end and the change from the settings. False when
// the getter killed the tween or moved it elsewhere.
bool Startup(TweenCore* c);
// Progress f (0..1 of a loop) through the tween's ease or curve.
float Eased(const TweenCore* c, float f);
// Writes the value at eased progress e, `increments` whole changes further on. False as Startup.
bool Apply(TweenCore* c, float e, int increments);

// A well-mixed 32-bit hash, for the seeds of shakes.
std::uint32_t Mix(std::uint32_t x);

}  // namespace vl::tween::detail
