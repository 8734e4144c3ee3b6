/*
 * Places the pet afresh each update from the player's current position, an angle and a running
 * clock, so no error builds up from frame to frame.
 */
#include "game/foundation/outfits/PetFollower.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

VL_COMPONENT(PetFollower, fields.Add("player", &PetFollower::player)
                              .Add("distance", &PetFollower::distance)
                              .Add("height", &PetFollower::height)
                              .Add("angleOffset", &PetFollower::angleOffset)
                              .Add("floatAmplitude", &PetFollower::floatAmplitude)
                              .Add("floatFrequency", &PetFollower::floatFrequency));

void PetFollower::Update() {
    vl::Transform* target = player.get();
    if (!target) return;
    timeCounter += vl::Time::deltaTime();
    // The trigonometric functions take radians. With the defaults, 180 degrees and distance 2 give
    // an offset of about (0, 0, -2).
    const float a = angleOffset * vl::Mathf::Deg2Rad;
    const vl::Vector3 around = vl::Vector3(std::sin(a), 0.f, std::cos(a)) * distance;
    // With the defaults the pet moves between 1.3 and 1.7 and repeats about every 3.14 seconds.
    const float up = height + floatAmplitude * std::sin(timeCounter * floatFrequency);
    transform()->set_position(target->position() + around + vl::Vector3::up * up);
    // Turn after moving, since the direction depends on the new position. The aim point leaves out
    // the bobbing.
    transform()->LookAt(target->position() + vl::Vector3::up * height);
}
