/*
 * Adds to an angle each frame and sets the position directly from it, so the circle keeps its
 * radius.
 */
#include "game/foundation/outfits/TrailFollow.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"

VL_COMPONENT(TrailFollow, fields.Add("center", &TrailFollow::center)
                              .Add("radius", &TrailFollow::radius)
                              .Add("speed", &TrailFollow::speed));

void TrailFollow::Update() {
    vl::Transform* c = center.get();
    if (!c) return;
    // Scaled by frame time: at speed 1 a full turn takes about 6.28 seconds. Angle 0 lies on the
    // centre's +x side.
    angle += speed * vl::Time::deltaTime();
    transform()->set_position(c->position() +
                              vl::Vector3(std::cos(angle) * radius, std::sin(angle) * radius, 0.f));
}
