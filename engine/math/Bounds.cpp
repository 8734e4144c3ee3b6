/*
 * Tests a ray against the box by intersecting the distance ranges in which it lies between each
 * pair of opposite faces.
 */
#include "engine/math/Bounds.h"

#include <utility>

namespace vl {

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const {
    Vector3 mn = min(), mx = max();
    float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(direction[i]) < 1e-12f) {
            // Parallel to this slab: a miss unless the origin lies between its faces.
            if (origin[i] < mn[i] || origin[i] > mx[i]) return false;
            continue;
        }
        float t1 = (mn[i] - origin[i]) / direction[i];
        float t2 = (mx[i] - origin[i]) / direction[i];
        // A ray heading towards the negative side meets the max face first; swapping keeps t1 the
        // entry and t2 the exit.
        if (t1 > t2) std::swap(t1, t2);
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar || tFar < 0.0f) return false;
    }
    distance = Mathf::Max(tNear, 0.0f);
    return true;
}

}  // namespace vl
