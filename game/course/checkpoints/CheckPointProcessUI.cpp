/*
 * Shows a scene's stored index as a sliding bar and a percent. Start settles the scene name and
 * total, sets the slider's range and makes the first refresh; after that ReachCheckpoint does each
 * update. The manager calls it after storing an index and then reads the percent back for its time
 * marks.
 */
#include "game/course/checkpoints/CheckPointProcessUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/prefs/GamePreference.h"

VL_COMPONENT(CheckPointProcessUI, fields.Add("isSceneCurrent", &CheckPointProcessUI::isSceneCurrent)
                                      .Add("nameScene", &CheckPointProcessUI::nameScene)
                                      .Add("slider", &CheckPointProcessUI::slider)
                                      .Add("totalCheckpoints", &CheckPointProcessUI::totalCheckpoints)
                                      .Add("currentCheckpoint", &CheckPointProcessUI::currentCheckpoint)
                                      .Add("processCheckpoint", &CheckPointProcessUI::processCheckpoint)
                                      .Add("text", &CheckPointProcessUI::text));

namespace {
constexpr float kSlideSeconds = 0.5f;
}

CheckPointProcessUI::CheckPointProcessUI()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {}

void CheckPointProcessUI::Start() {
    if (isSceneCurrent) {
        // Replaces the editor-set name; without the flag, both that name and the set total are
        // used as they are.
        if (const vl::Scene* scene = vl::SceneManager::GetActiveScene()) nameScene = scene->name();
        if (ICheckPointManager* manager = ICheckPointManager::Instance.get()) {
            totalCheckpoints = manager->GetTotalCheckPoints();
        } else {
            vl::LogWarningFormat(this,
                                 "CheckPointProcessUI: no checkpoint manager; the bar keeps {} checkpoints.",
                                 totalCheckpoints);
        }
    }
    if (vl::Slider* bar = slider.get()) {
        // The range has to follow the total taken above. Starting from 0 lets the first refresh
        // slide the bar up.
        bar->set_minValue(0.f);
        bar->set_maxValue(static_cast<float>(std::max(totalCheckpoints, 0)));
        bar->set_value(0.f);
    }
    ReachCheckpoint(nameScene);
}

// On a course of 8, index 0 gives 0, index 4 gives 62 and index 7 gives 100. The zero test comes
// first, so a course of one shows 0. The division is reached only with a total of 3 or more, so an
// empty course never divides by zero.
std::int32_t CheckPointProcessUI::PercentFor(std::int32_t last, std::int32_t total) {
    total = std::max(total, 0);
    if (last <= 0) return 0;
    if (last >= total - 1) return 100;
    const std::int32_t current = std::clamp(last + 1, 0, total);
    // Halves go to the even neighbour: 62.5 shows 62.
    return vl::Mathf::RoundToInt(static_cast<float>(current) / static_cast<float>(total) * 100.f);
}

void CheckPointProcessUI::ReachCheckpoint(const std::string& scene) {
    const std::int32_t last = preferenceService->GetCheckPointLast(scene);
    const std::int32_t total = std::max(totalCheckpoints, 0);
    // The stored index arrives unclamped here: 70 on a course of 62 puts the bar at 62.
    currentCheckpoint = std::clamp(last + 1, 0, total);
    if (vl::Slider* bar = slider.get()) {
        // Stops a slide still running, so that two tweens don't drive the same slider.
        sliderTween.Kill();
        sliderTween =
            vl::DOValue(bar, static_cast<float>(currentCheckpoint), kSlideSeconds).SetEase(vl::Ease::OutQuad);
    }
    // Set at once, not when the slide ends, because the manager reads it straight after this call.
    // It is computed even without a slider or label.
    processCheckpoint = PercentFor(last, total);
    if (vl::Text* label = text.get()) label->set_text(std::to_string(processCheckpoint) + "%");
}
