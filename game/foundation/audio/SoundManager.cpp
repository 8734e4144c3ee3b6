/*
 * Registers the empty SoundManager; finding or creating it is SingletonGame's work.
 */
#include "game/foundation/audio/SoundManager.h"

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(SoundManager);
