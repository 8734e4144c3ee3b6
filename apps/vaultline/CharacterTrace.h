#pragma once
// The runner's `--trace NAME` tool: follows the active object of that name and writes a line of its pose
// and character state every 0.25 s of game time, and at once when its current ability changes, it dies,
// it revives or it is first found:
//   trace t=1.25 Player pos=0.00,0.00,3.10 yaw=0 grounded=1 ability=Locomotion dead=0
// Objects without a scheduler, mover or health trace as ability=none, dead=0, and grounded from their
// character controller (0 without one). While no active object has the name, a due line is skipped and
// one warning is logged until the object turns up again.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace vl {
class Component;
class GameObject;
}  // namespace vl

namespace vl::runner {

class CharacterTrace {
public:
    static constexpr float kInterval = 0.25f;  // seconds of game time between periodic lines

    using Sink = std::function<void(const std::string& line)>;  // one line, without its newline
    CharacterTrace(std::string objectName, Sink sink);

    // Called once after the first scene is loaded and after every frame.
    void Sample();

    // The trace line of `object` at game time `t`; `ability` may be null.
    static std::string FormatLine(float t, const std::string& name, const GameObject& object, bool grounded,
                                  const Component* ability, bool dead);

private:
    std::string name_;
    Sink sink_;
    Ref<GameObject> target_;
    float nextLine_ = 0.f;  // game time the next periodic line is due
    bool written_ = false;  // a line of the current target was written, so changes are against it
    bool warned_ = false;   // the missing object was reported since it was last seen
    const Component* lastAbility_ = nullptr;  // compared by identity only, never dereferenced
    bool lastDead_ = false;
};

}  // namespace vl::runner
