#pragma once
// The scene's shop manager, found or made on first use: it reloads the player data when it is created
// and dresses the player's outfit from it before its first update.
#include "engine/core/Object.h"
#include "game/foundation/framework/SingletonGame.h"
#include "game/foundation/ports/ISkin.h"

class ShopManager final : public SingletonGame<ShopManager> {
public:
    vl::Ref<ISkin> currentSkin;  // editor-set: the player's outfit

    void Awake() override;
    void Start() override;
};
