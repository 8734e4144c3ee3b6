#pragma once
// A pooled wings model (the back item), spawned under the skin model's wings point.
#include "game/foundation/pools/GameUnit.h"

class Balo final : public GameUnit {};
