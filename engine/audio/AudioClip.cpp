/*
 * Registers the clip's name and length as data fields under those keys.
 */
#include "engine/audio/AudioClip.h"

#include "engine/data/ComponentRegistry.h"

namespace vl {

VL_RECORD(AudioClip, fields.Add("name", &AudioClip::name).Add("length", &AudioClip::length));

}  // namespace vl
