#pragma once
// IPlatform: a moving platform that carries the bodies riding it, as the character package reaches it.
// The platform (Platform) implements it; a character that dies or is taken off the course (a climb) asks
// every platform in the scene to stop carrying it.
namespace vl {
class GameObject;
}

class IPlatform {
public:
    virtual ~IPlatform() = default;

    // `obj` is no longer carried; nothing for an object not riding or for null.
    virtual void RemoveTarget(vl::GameObject* obj) = 0;
};
