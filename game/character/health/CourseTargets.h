#pragma once
// Takes a character off everything on the course that carries or watches it: every push zone, then every
// moving platform, then every contact sensor of the scene is asked to RemoveTarget it. Used when a
// character dies, when a bot dies or revives, and when a climb lifts it off the ground.
namespace vl {
class GameObject;
}

namespace Tarvick::Components {

// A contact sensor keeps the living character's colliders (they leave it in their own time) and drops
// only destroyed ones. Null does nothing.
void RemoveTargetFromCourse(vl::GameObject* character);

}  // namespace Tarvick::Components
