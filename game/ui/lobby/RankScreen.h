#pragma once
// RankScreen: frames the generated time leaderboard and a row of map items, of which only the first
// `maxUnlockableMapIndex` + 1 can ever open here. An open item only logs its choice. Back passes through
// an interstitial on its way to the lobby.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ui/screens/BaseScreen.h"

namespace vl {
class Button;
class GameObject;
}  // namespace vl

namespace MainGame::Scripts::GameService::Preference {
class IGamePreference;
}

namespace MainGame::UI {

struct LevelItem {
    vl::Ref<vl::GameObject> lockGroup;
    vl::Ref<vl::Button> selectButton;
    std::string sceneName;
};

class RankScreen final : public ScreenMgr::BaseScreen {
public:
    static constexpr const char* kInterSource = "RankScreen";

    std::vector<LevelItem> levelItems;
    std::int32_t maxUnlockableMapIndex = 2;
    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> preferenceService;

    void Awake() override;
    void OnEnable() override;  // the banner
    void Start() override;     // the items' lock states
    void OnAnimationIn() override;
    void OnAnimationOut() override;

    // Item 0 always; up to the limit, once the stored level has reached the index.
    bool IsMapUnlocked(std::int32_t index);
    void OpenLobbyScreen();

private:
    VL_FIELDS_ACCESS(RankScreen);
};

}  // namespace MainGame::UI
