/*
 * Lists the record's three fields by name for the data registry.
 */
#include "game/ui/hats/PlayerData.h"

VL_RECORD(PlayerData, fields.Add("gold", &PlayerData::gold)
                          .Add("ownedHats", &PlayerData::ownedHats)
                          .Add("currentHat", &PlayerData::currentHat));
