#pragma once
// A pooled pet model, hovering beside the character it was spawned for.
#include "game/foundation/pools/GameUnit.h"

class Pet final : public GameUnit {};
