#pragma once
// IUIManager: the per-scene facade that opens the named screens through the screen manager. Full screens
// replace the current one (a show, then a hide of the screen that was current); overlays go on top.
//
// `Instance` and `ScreenName` live on the interface so callers need this header alone; UIManager
// inherits both, so `UIManager::Instance` and `UIManager::ScreenName` are these. Do not redeclare them.
// `Instance` is empty between a scene's unload and the next scene's UI manager; callers log and go on.
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"

namespace vl {
class Canvas;
}

namespace MainGame::Controllers::Interfaces {

class IUIManager {
public:
    // The screens by name: a member's name is the key under which the screen manager holds its template.
    enum class ScreenName : std::int32_t {
        GameWinScreen,
        GameLoseScreen,
        RateMeDialog,
        LoadingIngameScreen,
        ShopScreen,
        LobbyScreen,
        InGameScreen,
        SelectLevelScreen,
        RankScreen,
        LavaGameScreen,
    };

    // The member's name, the screen's key.
    static constexpr std::string_view ScreenNameText(ScreenName name) {
        switch (name) {
            case ScreenName::GameWinScreen:
                return "GameWinScreen";
            case ScreenName::GameLoseScreen:
                return "GameLoseScreen";
            case ScreenName::RateMeDialog:
                return "RateMeDialog";
            case ScreenName::LoadingIngameScreen:
                return "LoadingIngameScreen";
            case ScreenName::ShopScreen:
                return "ShopScreen";
            case ScreenName::LobbyScreen:
                return "LobbyScreen";
            case ScreenName::InGameScreen:
                return "InGameScreen";
            case ScreenName::SelectLevelScreen:
                return "SelectLevelScreen";
            case ScreenName::RankScreen:
                return "RankScreen";
            case ScreenName::LavaGameScreen:
                return "LavaGameScreen";
        }
        return {};
    }

    inline static vl::Ref<IUIManager> Instance;

    virtual ~IUIManager() = default;

    virtual vl::Canvas* GetCanvas() = 0;
    virtual void OpenGameWin() = 0;              // full screen
    virtual void OpenGameLose() = 0;             // full screen
    virtual void OpenRateDialog() = 0;           // overlay
    virtual void OpenLoadingIngameScreen() = 0;  // overlay
    virtual void HideLoadingIngameScreen() = 0;
    virtual void OpenShopScreen() = 0;         // the shop event first, then full screen
    virtual void OpenScreenLobby() = 0;        // full screen
    virtual void OpenInGameScreen() = 0;       // the scene's mode picks the normal or the lava screen
    virtual void OpenSelectLevelScreen() = 0;  // full screen
    virtual void OpenRankScreen() = 0;         // full screen
};

}  // namespace MainGame::Controllers::Interfaces
