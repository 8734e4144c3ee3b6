/*
 * Draws all random values from one shared Rng, so each draw moves the stream on and changing the
 * number or order of draws changes what follows. InitState restarts the stream. The float
 * functions build on Unit, and the shapes map its draws so that points spread evenly.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace vl {
namespace {

// xorshift128, seeded through splitmix so nearby seeds give unrelated streams.
struct Rng {
    std::uint32_t s[4];
    // The last value given to Init. Next leaves it alone, so it does not tell how far the stream
    // has run.
    std::uint32_t seed;
    void Init(std::uint32_t v) {
        seed = v;
        std::uint64_t x = v;
        for (auto& word : s) {
            x += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<std::uint32_t>(z ^ (z >> 31));
        }
        // Xorshift cannot leave the all-zero state; Next would return 0 forever.
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }
    std::uint32_t Next() {
        std::uint32_t t = s[3];
        std::uint32_t u = s[0];
        s[3] = s[2];
        s[2] = s[1];
        s[1] = u;
        t ^= t << 11;
        t ^= t >> 8;
        s[0] = t ^ u ^ (u >> 19);
        return s[0];
    }
};

Rng& R() {
    static Rng r = [] {
        Rng x;
        x.Init(0x5EEDu);
        return x;
    }();
    return r;
}

// [0, 1] inclusive of both ends, as the engine's value is.
float Unit() { return static_cast<float>(R().Next() & 0xFFFFFF) / static_cast<float>(0xFFFFFF); }

}  // namespace

void Random::InitState(std::uint32_t seed) { R().Init(seed); }
std::uint32_t Random::seed() { return R().seed; }
std::uint32_t Random::NextUInt() { return R().Next(); }
float Random::value() { return Unit(); }

float Random::Range(float a, float b) { return a + (b - a) * Unit(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits since b - a can overflow an int. Range(-2, 3) has span 5, so remainders
    // 0..4 give -2..2.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(R().Next() % span));
}

Vector2 Random::insideUnitCircle() {
    float angle = Unit() * 2.f * Mathf::PI;
    // The square root evens out the area: a draw of 0.25 gives radius 0.5, whose disc is a quarter
    // of the whole.
    float r = std::sqrt(Unit());
    return Vector2(std::cos(angle) * r, std::sin(angle) * r);
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.f, 1.f);
    float angle = Unit() * 2.f * Mathf::PI;
    // The radius of the sphere's slice at height z: z = 0.6 gives 0.8.
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

// The cube root does for volume what the square root does for area: 0.125 gives radius 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(Unit()); }

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake).
    float u1 = Unit(), u2 = Unit() * 2.f * Mathf::PI, u3 = Unit() * 2.f * Mathf::PI;
    // a * a + b * b = 1, so the quaternion has unit length without normalizing.
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    Quaternion q;
    q.x = a * std::sin(u2);
    q.y = a * std::cos(u2);
    q.z = b * std::sin(u3);
    q.w = b * std::cos(u3);
    return q;
}

}  // namespace vl
