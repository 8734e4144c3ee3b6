#pragma once
// A capsule moved by Move(): it collides and slides against the solid colliders of the layers its own
// layer collides with, climbs steps up to stepOffset, treats slopes steeper than slopeLimit as walls and
// applies no gravity. The capsule stays upright whatever the object's rotation.
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace vl {

template <class T>
class FieldList;

class CharacterController final : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    // Moves by `motion` (metres, world). A non-finite motion is refused with an error and nothing moves.
    // Returns what the capsule touched: Sides, Above (a ceiling while moving up), Below (ground).
    CollisionFlags Move(const Vector3& motion);

    bool isGrounded() const { return (flags_ & Below) != 0; }  // Below of the last Move
    CollisionFlags collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; }  // last Move's displacement over the frame time

    const Vector3& center() const { return center_; }  // local offset of the capsule's centre
    void set_center(const Vector3& c);
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }  // metres, end to end; at least 2 * radius
    void set_height(float h);
    // Metres. Surfaces within this distance count as touched for the flags; the capsule itself rests a
    // quarter of it (at most 2 cm) away from what it stands on or leans against.
    float skinWidth() const { return skinWidth_; }
    void set_skinWidth(float s);
    float stepOffset() const { return stepOffset_; }  // metres; the highest ledge walked up without jumping
    void set_stepOffset(float s);
    float slopeLimit() const { return slopeLimit_; }  // degrees; steeper ground is a wall
    void set_slopeLimit(float degrees);
    float minMoveDistance() const { return minMoveDistance_; }  // metres; shorter moves are ignored
    void set_minMoveDistance(float d);
    // Off: other controllers and bodies pass through this one (its own moves still collide; queries
    // and triggers still see it).
    bool detectCollisions() const { return detectCollisions_; }
    void set_detectCollisions(bool value);

    // The gap kept between the capsule and what it touches.
    float contactGap() const;

    bool BuildShape(physics::detail::ShapeBuild& out) const override;
    const char* typeName() const override { return "CharacterController"; }

private:
    friend void VlDescribeFields(CharacterController*, FieldList<CharacterController>&);  // data-set fields
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.f;
    float skinWidth_ = 0.08f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.f;
    float minMoveDistance_ = 0.f;
    bool detectCollisions_ = true;
    CollisionFlags flags_ = None;
    Vector3 velocity_{};
};

}  // namespace vl
