#pragma once
// The benchmark course shared by the physics and character benchmarks: boxes and walkers read from
// bench/physics_bench/data/course.txt, the walkers' steering, and bare character controllers walking it.
#include <vector>

#include "engine/math/Vector3.h"

namespace vl {
class CharacterController;
}

namespace vl::bench {

inline constexpr float kCourseDt = 1.f / 60.f;
inline constexpr float kCourseGravity = -35.f;  // m/s², the character movers' fall
inline constexpr float kCourseBound = 36.f;     // metres from the centre where walkers turn back
// The character capsule of the game's template.
inline constexpr float kCharHeight = 2.f, kCharRadius = 0.28f, kCharSkin = 0.08f, kCharStep = 0.3f,
                       kCharSlope = 45.f;

struct BoxSpec {
    Vector3 center, half;
};
struct CharSpec {
    Vector3 start;
    float vx, vz;  // m/s
};
struct Course {
    std::vector<BoxSpec> boxes;
    std::vector<CharSpec> chars;
};

// Read once; a missing or malformed file throws naming the file and line.
const Course& LoadCourse();

// Turns a walker round at the course's edge, and a quarter turn when it was blocked.
void Steer(const Vector3& p, bool blocked, float& vx, float& vz);

// One object with a box collider per course box, in the active scene.
void BuildCourseBoxes();

// `count` bare controllers of the character's capsule on the course, each moved once a step with the
// movers' gravity, steered by Steer. The engine is reset when made and when gone.
struct BareWalkers {
    std::vector<CharacterController*> controllers;
    std::vector<float> vx, vz, vy;

    explicit BareWalkers(int count);
    ~BareWalkers();
    BareWalkers(const BareWalkers&) = delete;
    BareWalkers& operator=(const BareWalkers&) = delete;

    void Step();
};

}  // namespace vl::bench
