#pragma once
// A pooled character: a unit of SimplePool that sets itself up when handed out and tidies up when it
// goes back. Characters of the course derive from their own bases; this one is for pooled extras.
#include "game/foundation/pools/GameUnit.h"

class AbCharacter : public GameUnit {
public:
    virtual void OnInit() = 0;     // after the pool hands the unit out
    virtual void OnDespawn() = 0;  // before the unit goes back to its pool
};
