#pragma once
// CheckPointProcessUI: the course progress bar and its percent text, read from a scene's stored index.
// The first checkpoint shows 0 % while the bar already stands at 1; only the last shows 100 %.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace vl {
class Slider;
class Text;
}  // namespace vl

class CheckPointProcessUI : public vl::Component {
public:
    CheckPointProcessUI();

    void Start() override;

    // Moves the bar to the stored index of `nameScene` plus one (0.5 s, out-quadratic) and sets the percent.
    void ReachCheckpoint(const std::string& nameScene);
    std::int32_t GetProcessCheckpoint() const { return processCheckpoint; }

    // The percent shown for a stored index on a course of `total` checkpoints.
    static std::int32_t PercentFor(std::int32_t last, std::int32_t total);

    bool isSceneCurrent = false;  // show the active scene (name and total taken at the first update)
    std::string nameScene;        // the scene whose stored index is shown
    vl::Ref<vl::Slider> slider;
    std::int32_t totalCheckpoints = 62;
    std::int32_t currentCheckpoint = 0;
    std::int32_t processCheckpoint = 0;  // percent
    vl::Ref<vl::Text> text;

private:
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;
    vl::Tween sliderTween;
};
