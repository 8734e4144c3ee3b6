/*
 * Registers the hat record's members by name, so that the data layer can fill them.
 */
#include "game/ui/hats/HatData.h"

VL_RECORD(HatData, fields.Add("id", &HatData::id)
                       .Add("hatName", &HatData::hatName)
                       .Add("price", &HatData::price)
                       .Add("hatPrefab", &HatData::hatPrefab)
                       .Add("previewIcon", &HatData::previewIcon));
