/*
 * Reads the benchmark course from a text file, builds its boxes in the engine and walks character
 * controllers over it. The course is parsed on the first LoadCourse call and then shared by
 * reference, so box building and walker creation work from the same data. BareWalkers keeps one
 * entry per walker in parallel vectors, and each Step applies gravity, moves the controller and
 * lets Steer choose the horizontal velocity for the next step. The engine's state is global, so
 * making or destroying a BareWalkers wipes whatever scene is there.
 */
#include "bench/common/Course.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace vl::bench {

const Course& LoadCourse() {
    // A static's initialiser runs once, even with several threads calling. If it throws, the
    // static stays uninitialised and the next call reads the file again.
    static Course course = [] {
        Course c;
        const std::string path = std::string(VAULTLINE_SOURCE_DIR) + "/bench/physics_bench/data/course.txt";
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            // Blank and comment lines count too, so the number in an error matches the line in an
            // editor.
            ++n;
            if (line.empty() || line[0] == '#') continue;
            std::istringstream s(line);
            std::string kind;
            s >> kind;
            if (kind == "box") {
                BoxSpec b;
                s >> b.center.x >> b.center.y >> b.center.z >> b.half.x >> b.half.y >> b.half.z;
                c.boxes.push_back(b);
            } else if (kind == "char") {
                CharSpec ch;
                s >> ch.start.x >> ch.start.y >> ch.start.z >> ch.vx >> ch.vz;
                c.chars.push_back(ch);
            } else {
                throw std::runtime_error(path + ":" + std::to_string(n) + ": unknown line kind '" + kind +
                                         "'");
            }
            // One check covers both kinds, since a missing or non-numeric field leaves the stream
            // failed. The entry already pushed is dropped with the local course when this throws.
            if (s.fail()) throw std::runtime_error(path + ":" + std::to_string(n) + ": malformed line");
        }
        return c;
    }();
    return course;
}

void Steer(const Vector3& p, bool blocked, float& vx, float& vz) {
    if (blocked) {
        // The old vx is kept because the next line overwrites it: (3, 0) turns into (0, 3), at the
        // same speed.
        const float t = vx;
        vx = -vz;
        vz = t;
    }
    // The sign test flips only a walker heading outwards. One still past the bound but already
    // coming back would otherwise be flipped again on each step and stay stuck there.
    if ((p.x > kCourseBound && vx > 0) || (p.x < -kCourseBound && vx < 0)) vx = -vx;
    if ((p.z > kCourseBound && vz > 0) || (p.z < -kCourseBound && vz < 0)) vz = -vz;
}

void BuildCourseBoxes() {
    for (const BoxSpec& b : LoadCourse().boxes) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->set_position(b.center);
        // The file gives half extents, the collider takes the full size.
        go->AddComponent<BoxCollider>()->set_size(b.half * 2.f);
    }
}

BareWalkers::BareWalkers(int count) {
    Logger::SetStderrLevel(LogLevel::Warning);
    Engine::Reset();
    BuildCourseBoxes();
    const Course& c = LoadCourse();
    // A count above the number of walkers in the file is cut to that number, and 0 leaves just the
    // boxes.
    for (int i = 0; i < count && i < static_cast<int>(c.chars.size()); ++i) {
        const CharSpec& walker = c.chars[static_cast<std::size_t>(i)];
        GameObject* go = GameObject::Create("Walker");
        go->set_layer(3);
        go->transform()->set_position(walker.start);
        auto* cc = go->AddComponent<CharacterController>();
        cc->set_height(kCharHeight);
        cc->set_radius(kCharRadius);
        cc->set_skinWidth(kCharSkin);
        cc->set_stepOffset(kCharStep);
        cc->set_slopeLimit(kCharSlope);
        // Raises the capsule by half its height, so the object's position is at its feet.
        cc->set_center({0, kCharHeight / 2, 0});
        controllers.push_back(cc);
        vx.push_back(walker.vx);
        vz.push_back(walker.vz);
        vy.push_back(0.f);
    }
    Engine::Frame(kCourseDt);  // time for the controllers' velocity
}

BareWalkers::~BareWalkers() { Engine::Reset(); }

void BareWalkers::Step() {
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        CharacterController* cc = controllers[i];
        // A grounded walker keeps a small downward speed of 2 so that the move presses it onto the
        // floor. Otherwise gravity adds 35 / 60, about 0.58 m/s, per step until the fall is capped
        // at 53.
        vy[i] = cc->isGrounded() && vy[i] < 0 ? -2.f : std::max(vy[i] + kCourseGravity * kCourseDt, -53.f);
        const CollisionFlags f = cc->Move(Vector3(vx[i], vy[i], vz[i]) * kCourseDt);
        // Uses the position after the move, so the new direction takes effect in the next step.
        Steer(cc->transform()->position(), (f & Sides) != 0, vx[i], vz[i]);
    }
}

}  // namespace vl::bench
