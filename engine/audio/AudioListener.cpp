/*
 * Holds one master volume shared by the whole process, which an engine reset puts back to 1.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace vl {

namespace {
float masterVolume = 1.f;
const bool kResetHook = [] {
    Engine::AddResetHook([] { masterVolume = 1.f; });
    return true;
}();
}  // namespace

float AudioListener::volume() { return masterVolume; }

void AudioListener::set_volume(float v) {
    // Comparisons with NaN are false, so a clamp could let it through; infinities are refused too,
    // not pinned to 0 or 1.
    if (!std::isfinite(v)) {
        LogErrorFormat("AudioListener: volume {} is not a number; kept", v);
        return;
    }
    masterVolume = Mathf::Clamp01(v);
}

VL_COMPONENT(AudioListener, (void)fields);

}  // namespace vl
