/*
 * Follows one named object through the game and hands a sink a text line of its pose and state.
 * Sample decides whether a line is wanted, by the game clock or by a change against the last
 * written line, then reads the object's components and passes the results to FormatLine, which
 * only builds the string. The deadline moves on even while the object is missing.
 */
#include "apps/vaultline/CharacterTrace.h"

#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "game/character/abilities/AbilityScheduler.h"
#include "game/character/health/Health.h"
#include "game/character/movers/IMover.h"

namespace vl::runner {
namespace {

// Frame times are float sums, so a line due at 2.00 may come at 1.99999; this much early still counts.
constexpr float kDueSlack = 1e-4f;

// Two decimals, and never "-0.00".
double Centi(float v) {
    const double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
    // Negative zero equals 0.0, so this test swaps it for plain zero: -0.004 rounds to -0.0 and
    // comes out as 0.0.
    return r == 0.0 ? 0.0 : r;
}

std::string AbilityName(const Component* ability) {
    if (!ability) return "none";
    if (const ComponentInfo* info = ComponentRegistry::InfoOf(ability)) return info->name;
    return data::detail::TypeName(typeid(*ability));
}

}  // namespace

CharacterTrace::CharacterTrace(std::string objectName, Sink sink)
    : name_(std::move(objectName)), sink_(std::move(sink)) {}

std::string CharacterTrace::FormatLine(float t, const std::string& name, const GameObject& object,
                                       bool grounded, const Component* ability, bool dead) {
    const Transform* tr = object.transform();
    const Vector3 p = tr->position();
    const Vector3 f = tr->forward();
    // With x before z, yaw is 0 along +z and 90 along +x. A forward of -x gives -90, which the
    // next line turns into 270.
    long yaw = std::lround(std::atan2(f.x, f.z) * Mathf::Rad2Deg) % 360;
    if (yaw < 0) yaw += 360;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "pos=%.2f,%.2f,%.2f yaw=%ld grounded=%d", Centi(p.x), Centi(p.y),
                  Centi(p.z), yaw, grounded ? 1 : 0);
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", Centi(t));
    return "trace t=" + std::string(time) + " " + name + " " + buffer + " ability=" + AbilityName(ability) +
           " dead=" + (dead ? "1" : "0");
}

void CharacterTrace::Sample() {
    const float now = Time::time();
    const bool due = now + kDueSlack >= nextLine_;
    // Skips every deadline already passed, so a long frame yields one line and no backlog: at 0.80
    // a deadline of 0.25 steps to 1.00.
    if (due) {
        while (nextLine_ <= now + kDueSlack) nextLine_ += kInterval;
    }

    // Looks the name up only while no target is held. Clearing written_ makes a newly found object
    // write at once, without comparing it to the previous one's state.
    if (!target_) {
        target_ = GameObject::Find(name_);
        written_ = false;
    }
    GameObject* object = target_.get();
    if (!object) {
        if (due && !warned_) {
            LogWarning("trace: no active object named \"" + name_ + "\"");
            warned_ = true;
        }
        return;
    }
    warned_ = false;

    const auto* scheduler = object->GetComponent<Tarvick::AbilityScheduler>();
    const Component* ability = scheduler ? scheduler->CurrentAbility() : nullptr;
    const auto* health = object->GetComponent<Tarvick::Components::Health>();
    const bool dead = health && health->GetIsDead();
    if (!due && written_ && ability == lastAbility_ && dead == lastDead_) return;

    bool grounded = false;
    // A mover's own answer wins; the controller is asked only when there is no mover.
    if (auto* mover = object->GetComponent<Tarvick::Components::IMover>()) {
        grounded = mover->IsGrounded();
    } else if (const auto* controller = object->GetComponent<CharacterController>()) {
        grounded = controller->isGrounded();
    }
    sink_(FormatLine(now, name_, *object, grounded, ability, dead));
    written_ = true;
    lastAbility_ = ability;
    lastDead_ = dead;
}

}  // namespace vl::runner
