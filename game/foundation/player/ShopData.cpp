/*
 * Registers ShopData as a record with its four category lists as fields.
 */
#include "game/foundation/player/ShopData.h"

VL_RECORD(ShopData, fields.Add("pets", &ShopData::pets)
                        .Add("balos", &ShopData::balos)
                        .Add("trails", &ShopData::trails)
                        .Add("skins", &ShopData::skins));
