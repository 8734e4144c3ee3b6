/*
 * Registers SkinCharacter's attachment points beside GameUnit's fields, so that the editor-set
 * values can be loaded.
 */
#include "game/foundation/outfits/SkinCharacter.h"

#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(SkinCharacter, fields.Base<GameUnit>()
                                .Add("WingsPoint", &SkinCharacter::WingsPoint)
                                .Add("TrailPoints", &SkinCharacter::TrailPoints));
