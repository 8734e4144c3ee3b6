#pragma once
// A pooled trail model, one under each non-empty trail point of the skin model.
#include "game/foundation/pools/GameUnit.h"

class Trail final : public GameUnit {};
