/*
 * Registers the pool database record with its `poolElements` field.
 */
#include "game/foundation/PoolDatabaseSO.h"

VL_RECORD(PoolDatabaseSO, fields.Add("poolElements", &PoolDatabaseSO::poolElements));
