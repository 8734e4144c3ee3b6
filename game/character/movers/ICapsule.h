#pragma once
// ICapsule: the character's collision capsule, which crouching, crawling and climbing resize and switch.
namespace Tarvick::Components {

class ICapsule {
public:
    virtual ~ICapsule() = default;

    // Height `newHeight` standing on the feet; the radius is at most half the height.
    virtual void SetCapsuleSize(float newHeight, float newRadius) = 0;
    // The size the capsule had when the character was made.
    virtual void ResetCapsuleSize() = 0;
    virtual float GetCapsuleHeight() = 0;
    virtual float GetCapsuleRadius() = 0;
    // On / off: collisions and the capsule's own movement together.
    virtual void EnableCollision() = 0;
    virtual void DisableCollision() = 0;
};

}  // namespace Tarvick::Components
