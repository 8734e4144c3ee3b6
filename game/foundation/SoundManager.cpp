/*
 * Registers the SoundManager component with an empty field list.
 */
#include "game/foundation/SoundManager.h"

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(SoundManager);
