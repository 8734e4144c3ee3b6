#pragma once
// MapSelected: one entry of the level select (MapSelectedLevelIndex is the kind in use). When the entry
// starts it shows its map's name, picture and lock state and binds one click action: an open map opens its
// start panel; a locked reward map unlocks for a rewarded ad; any other locked map explains, in a toast,
// how to unlock it.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace vl

namespace MainGame::Scripts::GameService::Preference {
class IGamePreference;
}

namespace MainGame::UI {

class LevelUISpawned;

class MapSelected : public vl::Component {
public:
    static constexpr const char* kRewardSource = "shop_reward_gold";
    static constexpr const char* kLockedToast = "Collect key in previous map to unlock this map.";

    std::int32_t indexPanel = 0;
    vl::Ref<vl::GameObject> lockGroup;
    vl::Ref<vl::Button> selectButton;
    vl::Ref<vl::Text> indexNameMap;
    vl::Ref<vl::Image> imgMap;
    vl::Ref<vl::Image> background;
    vl::Ref<vl::GameObject> numberPlayer;
    vl::Ref<vl::GameObject> reward;
    vl::Ref<vl::GameObject> commingsoon;
    vl::Ref<LevelUISpawned> objDetail;
    std::shared_ptr<Scripts::GameService::Preference::IGamePreference> preferenceService;

    void Awake() override;
    void Start() override;

    // The map at this place of the order may be played; see MapSelectedLevelIndex.
    virtual bool IsMapUnlocked(std::int32_t index);
    // Tracks the select-screen enter, plays the click and closes `panel`.
    void ClosePanel(vl::GameObject* panel);

protected:
    // The base set-up: name, picture, colours, the start panel's title; false for a coming-soon entry.
    bool SetUpBase();
    vl::GameObject* StartPanel() const;

private:
    VL_FIELDS_ACCESS(MapSelected);
};

class MapSelectedLevelIndex final : public MapSelected {
public:
    void Start() override;
    // Open at place 0, with the cheat flag, after a stored reward unlock, or once the stored level has
    // reached the place; a special entry (-1) always.
    bool IsMapUnlocked(std::int32_t index) override;

private:
    VL_FIELDS_ACCESS(MapSelectedLevelIndex);
    void OnClick();
    void OpenStartPanel();
};

}  // namespace MainGame::UI
