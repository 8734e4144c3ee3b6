#pragma once
// The ears of the scene. Headless nothing is mixed, so the listener only carries the master volume
// that a settings screen may set; sources report their own volume unchanged.
#include "engine/core/Component.h"

namespace vl {

class AudioListener final : public Component {
public:
    static float volume();
    static void set_volume(float v);  // clamped to 0..1; non-finite is refused with an error
};

}  // namespace vl
