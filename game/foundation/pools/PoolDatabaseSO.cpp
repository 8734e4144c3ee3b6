/*
 * Registers the pool list as a data record with one field.
 */
#include "game/foundation/pools/PoolDatabaseSO.h"

VL_RECORD(PoolDatabaseSO, fields.Add("poolElements", &PoolDatabaseSO::poolElements));
