#pragma once
// CastDebug: an optional component on a character that keeps the shapes its abilities probed with, for a
// viewer to draw. Without it the searches queue nothing. Each queue holds the last kCapacity shapes; a new
// one overwrites the oldest, so a queue nobody drains (as in every build of the game) stays bounded and the
// searches never allocate.
#include <array>
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace Tarvick::Debugging {

struct DebugSphere {
    vl::Vector3 center;
    float radius = 0.f;
};

struct DebugCapsule {
    vl::Vector3 point1;
    vl::Vector3 point2;
    float radius = 0.f;
};

// A shape swept from `from` to `to` (a cast); a zero radius is a ray.
struct DebugCast {
    vl::Vector3 from;
    vl::Vector3 to;
    float radius = 0.f;
};

// A fixed ring of the last kCapacity items queued, oldest first.
template <class T, std::size_t kCapacity>
class DebugQueue {
public:
    void Push(const T& item) {
        items[(first + count) % kCapacity] = item;
        if (count < kCapacity) {
            ++count;
        } else {
            first = (first + 1) % kCapacity;
        }
    }
    std::size_t Count() const { return count; }
    static constexpr std::size_t Capacity() { return kCapacity; }
    // 0 is the oldest kept.
    const T& operator[](std::size_t index) const { return items[(first + index) % kCapacity]; }
    void Clear() { first = count = 0; }

private:
    std::array<T, kCapacity> items{};
    std::size_t first = 0;
    std::size_t count = 0;
};

class CastDebug : public vl::Component {
public:
    static constexpr std::size_t kCapacity = 64;

    void AddSphere(const vl::Vector3& center, float radius) { spheres.Push({center, radius}); }
    void AddCapsule(const vl::Vector3& point1, const vl::Vector3& point2, float radius) {
        capsules.Push({point1, point2, radius});
    }
    void AddCast(const vl::Vector3& from, const vl::Vector3& to, float radius) {
        casts.Push({from, to, radius});
    }

    const DebugQueue<DebugSphere, kCapacity>& Spheres() const { return spheres; }
    const DebugQueue<DebugCapsule, kCapacity>& Capsules() const { return capsules; }
    const DebugQueue<DebugCast, kCapacity>& Casts() const { return casts; }

private:
    DebugQueue<DebugSphere, kCapacity> spheres;
    DebugQueue<DebugCapsule, kCapacity> capsules;
    DebugQueue<DebugCast, kCapacity> casts;
};

}  // namespace Tarvick::Debugging
