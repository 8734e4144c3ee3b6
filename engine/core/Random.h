#pragma once
// The engine's one seedable generator: the same seed and inputs give the same run.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vl {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static std::uint32_t seed();
    static float Range(float minInclusive, float maxInclusive);  // both ends included
    static int Range(int minInclusive, int maxExclusive);        // max excluded; max <= min gives min
    static float value();                                        // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static std::uint32_t NextUInt();
};

}  // namespace vl
