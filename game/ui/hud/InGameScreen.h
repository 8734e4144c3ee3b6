#pragma once
// The in-game screens: InGameScreen for normal maps and LavaGameScreen for the rising-lava mode share one
// code. While shown they switch on the scene's in-game observers (objects that exist only during play,
// such as the touch controls) and ask for the banner ad.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/screens/BaseScreen.h"

namespace vl {
class GameObject;
}

namespace MainGame::UI {

// Marks an object of the level scene that the in-game screen activates while it is enabled.
class InGameObserver final : public vl::Component {
public:
    vl::Ref<vl::GameObject> obj;  // may be empty: the observer is then skipped
};

class InGameScreen : public ScreenMgr::BaseScreen {
public:
    // Found anew at every enable; a destroyed observer empties its handle and is skipped at disable.
    std::vector<vl::Ref<InGameObserver>> objs;

    InGameScreen();
    void OnEnable() override;
    void OnDisable() override;

    // A skip button's click: skips `number` checkpoints and respawns everyone there.
    void SkipAndRespawnCheckpoint(std::int32_t number);
};

class LavaGameScreen final : public InGameScreen {};

}  // namespace MainGame::UI
