#pragma once
// SelectLevelScreen: the level select. When it starts it hands the remote map order ("level_data_list")
// to its spawner, which builds one entry per map; each entry opens its start panel from `panels`. Back
// passes through an interstitial on its way to the lobby.
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ui/screens/BaseScreen.h"

namespace vl {
class GameObject;
class Transform;
}  // namespace vl

namespace MainGame::UI {

class LevelUISpawnerByOrder;

class SelectLevelScreen final : public ScreenMgr::BaseScreen {
public:
    static constexpr const char* kInterSource = "SelectlevelScreen";

    vl::Ref<LevelUISpawnerByOrder> spawnerByOrder;
    vl::Ref<vl::Transform> parent;                // the entries' container
    std::vector<vl::Ref<vl::GameObject>> panels;  // the maps' start panels, by `indexRoot`

    void Awake() override;
    void Start() override;  // builds the entries
    void OnAnimationIn() override;
    void OnAnimationOut() override;

    void OpenLobbyScreen();

private:
    VL_FIELDS_ACCESS(SelectLevelScreen);
};

}  // namespace MainGame::UI
