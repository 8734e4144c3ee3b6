#pragma once
// IPushZone: a trap zone that pushes or slides the characters inside it, as the character package reaches
// it. The push zone (PushZone) implements it; a character that dies or is taken off the course (a climb)
// asks every push zone in the scene to let go of it.
namespace vl {
class GameObject;
}

class IPushZone {
public:
    virtual ~IPushZone() = default;

    // No further push or slide for `obj`; nothing for an object the zone does not hold or for null.
    virtual void RemoveTarget(vl::GameObject* obj) = 0;
};
