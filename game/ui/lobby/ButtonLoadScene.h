#pragma once
// ButtonLoadScene: a map's start panel on the level select. At its first activation it starts the map at
// once when the map has no saved checkpoint; otherwise it stays, offering continue and a new game.
//
// A scene that is not in the build list is refused with an error naming it: its world id would read -1
// and the load would go to build index 0, the boot scene.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {
class GameObject;
class Text;
}  // namespace vl

namespace MainGame::Scripts::GameService::Preference {
class IGamePreference;
}

namespace MainGame::UI {

class ButtonLoadScene final : public vl::Component {
public:
    static constexpr const char* kLastSceneKey = "LastScene";

    std::string sceneName;  // empty: the stored "LastScene", else the active scene
    vl::Ref<vl::Text> textMap;
    vl::Ref<vl::GameObject> continueButton;
    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> preferenceService;

    void Awake() override;
    void Start() override;

    void LoadSceneNew();
    void LoadSceneContinue();
    void ClosePanel();

private:
    VL_FIELDS_ACCESS(ButtonLoadScene);
    // The map's world id; -1, logged, when the scene is not in the build list.
    int WorldId(const char* who) const;
};

}  // namespace MainGame::UI
