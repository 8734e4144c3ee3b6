#pragma once
// The lobby-side screens' way to the services of the scene: each call names the caller, and a missing
// service is logged with it and the step skipped (for the interstitial gateway, the completion runs at
// once, so a panel still closes and a screen still changes without a game manager).
#include <functional>
#include <string>

namespace MainGame::Controllers::Interfaces {
class IUIManager;
class IGameManager;
}  // namespace MainGame::Controllers::Interfaces
namespace MainGame::Services::Interfaces {
class IGameTrackingService;
}

namespace MainGame::UI {

Services::Interfaces::IGameTrackingService* Tracking(const char* who);
Controllers::Interfaces::IUIManager* Screens(const char* who);
Controllers::Interfaces::IGameManager* Game(const char* who);
// IGameManager::ShowInter with `source`; without a game manager the completion runs at once.
void ShowInter(const char* who, const std::string& source, std::function<void()> completion);

}  // namespace MainGame::UI
