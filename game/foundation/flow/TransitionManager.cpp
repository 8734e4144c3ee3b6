/*
 * Runs one scene change at a time as a coroutine: choose the picture, fade it in, load, wait out
 * the minimum time, fade out. Both public calls end in Begin, which starts Transition; that awaits
 * Fade and LoadingStep in turn, so each stage is finished before the next starts. The handle in
 * transitionRoutine_ is what tells whether a change is under way. UI references are fetched anew
 * after each wait, and a missing one is skipped without altering the timing.
 */
#include "game/foundation/flow/TransitionManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/tools/Elapsed.h"
#include "game/foundation/tools/GameLogger.h"

using MainGame::Services::Utils::GameLogger;

VL_COMPONENT(TransitionManager, fields.Add("transitionImage", &TransitionManager::transitionImage)
                                    .Add("canvasGroup", &TransitionManager::canvasGroup)
                                    .Add("progressSlider", &TransitionManager::progressSlider)
                                    .Add("loadingText", &TransitionManager::loadingText)
                                    .Add("fadeDuration", &TransitionManager::fadeDuration)
                                    .Add("dotBlinkSpeed", &TransitionManager::dotBlinkSpeed)
                                    .Add("loadingSprites", &TransitionManager::loadingSprites)
                                    .Add("defaultLoadingSprite", &TransitionManager::defaultLoadingSprite)
                                    .Add("minLoadingTime", &TransitionManager::minLoadingTime));

namespace {
// A held load reports exactly this until its activation is allowed.
constexpr float kHeldProgress = 0.9f;
}  // namespace

void TransitionManager::Initial() {
    instance = vl::Ref<ITransitionManager>(this);
    // Cleared first, so a repeated Initial rebuilds the table from loadingSprites alone. When two
    // entries name the same scene, try_emplace keeps the earlier one.
    spriteMap_.clear();
    for (const SceneLoadingSprite& entry : loadingSprites)
        spriteMap_.try_emplace(entry.sceneName, entry.sprite);
    if (!canvasGroup) {
        vl::LogErrorFormat(
            this,
            "TransitionManager on '{}': no canvasGroup; transitions keep their timing but show no overlay",
            gameObject()->name());
    }
}

bool TransitionManager::IsTransitioning() const {
    const vl::Coroutine* c = transitionRoutine_.get();
    return c && c->running();
}

void TransitionManager::TransitionToScene(const std::string& sceneName) {
    GameLogger::Log("Load scene " + sceneName);
    // The -1 tells Transition that there is no index, so it loads by name.
    Begin(sceneName, -1);
}

void TransitionManager::TransitionToScene(std::int32_t index) {
    const int count = vl::SceneManager::sceneCountInBuildSettings();
    // With 5 scenes in the build list, 0 to 4 pass; 5 and -1 are logged and nothing starts.
    if (index < 0 || index >= count) {
        vl::LogError(vl::Format("TransitionManager: scene index {0} is outside the build list (0 to {1}); no "
                                "transition started",
                                index, count - 1),
                     this);
        return;
    }
    std::string sceneName = vl::SceneManager::GetSceneNameByBuildIndex(index);
    GameLogger::Log(vl::Format("Load scene {0} with index scene {1}", sceneName, index));
    Begin(std::move(sceneName), index);
}

void TransitionManager::Begin(std::string sceneName, std::int32_t index) {
    // Two routines at once would both load and fade the one overlay against each other.
    if (IsTransitioning()) {
        vl::LogWarningFormat(
            this,
            "TransitionManager: a transition is already running; the request for scene \"{}\" is refused",
            sceneName);
        return;
    }
    // The routine takes the name by value, since it outlives this call and the caller's string.
    transitionRoutine_ = vl::StartCoroutine(this, Transition(std::move(sceneName), index));
}

vl::Routine TransitionManager::Transition(std::string sceneName, std::int32_t index) {
    SetLoadingPicture(sceneName);
    // The load is requested only after the picture is fully faded in, so the change of scene
    // happens behind it.
    co_await Fade(1.f);
    // By index when the caller gave one, so a build list holding one name twice loads what was asked.
    std::shared_ptr<vl::AsyncOperation> operation =
        index >= 0 ? vl::SceneManager::LoadSceneAsync(index) : vl::SceneManager::LoadSceneAsync(sceneName);
    co_await LoadingStep(std::move(operation));
    co_await Fade(0.f);
}

void TransitionManager::SetLoadingPicture(const std::string& sceneName) {
    vl::Image* image = transitionImage.get();
    if (!image) return;
    // The scene's own picture comes first, then the default; with neither, the image keeps the
    // sprite it had.
    if (auto it = spriteMap_.find(sceneName); it != spriteMap_.end()) {
        image->set_sprite(it->second);
    } else if (defaultLoadingSprite) {
        image->set_sprite(defaultLoadingSprite);
    }
}

vl::Routine TransitionManager::Fade(float targetAlpha) {
    // Starts from the overlay's present alpha, so the fade does not jump. Without a canvasGroup
    // only the waiting is left.
    const float start = canvasGroup ? canvasGroup->alpha() : targetAlpha;
    float t = 0.f;
    while (!MainGame::HasElapsed(t, fadeDuration)) {
        t += vl::Time::deltaTime();
        if (vl::CanvasGroup* group = canvasGroup.get())
            group->set_alpha(start + (targetAlpha - start) * vl::Mathf::Clamp01(t / fadeDuration));
        co_await vl::NextFrame{};
    }
    // Lands exactly on the target, also when the loop made no pass.
    if (vl::CanvasGroup* group = canvasGroup.get()) group->set_alpha(targetAlpha);
}

vl::Routine TransitionManager::LoadingStep(std::shared_ptr<vl::AsyncOperation> operation) {
    if (vl::Slider* slider = progressSlider.get()) slider->set_value(0.f);
    if (loadingText) blinkRoutine = vl::StartCoroutine(this, BlinkLabel());

    // Counts from the start of the load and runs on through the wait below, so minLoadingTime
    // covers both: a load of 0.5 seconds under a minimum of 2 leaves about 1.5 to wait.
    float elapsed = 0.f;
    // A null operation skips the load, but the bar still fills, the minimum time passes and the
    // overlay fades out again.
    if (operation) {
        // Must come before the loop: the hold makes progress stop at kHeldProgress, which ends the
        // loop with the new scene not yet active.
        operation->set_allowSceneActivation(false);
        while (operation->progress() < kHeldProgress) {
            elapsed += vl::Time::deltaTime();
            // Scaled so that the held value reads as full: progress 0.45 gives 0.5 and "Loading
            // 50%".
            const float p = vl::Mathf::Clamp01(operation->progress() / kHeldProgress);
            if (vl::Slider* slider = progressSlider.get()) slider->set_value(p);
            if (vl::Text* text = loadingText.get())
                text->set_text(vl::Format("Loading {0}%", vl::Mathf::RoundToInt(p * 100.f)));
            co_await vl::NextFrame{};
        }
        // The scene activates at the end of this frame, behind the picture.
        operation->set_allowSceneActivation(true);
    }
    // The loop leaves before showing the held value, so the full bar is set here.
    if (vl::Slider* slider = progressSlider.get()) slider->set_value(1.f);
    if (vl::Text* text = loadingText.get()) text->set_text("Loading 100%");

    while (!MainGame::HasElapsed(elapsed, minLoadingTime)) {
        elapsed += vl::Time::deltaTime();
        co_await vl::NextFrame{};
    }
    // Stopped even when the label went away meanwhile, so no routine is left behind per transition.
    if (vl::Coroutine* blink = blinkRoutine.get(); blink && blink->running()) vl::StopCoroutine(blink);
    blinkRoutine.reset();
}

// Never ends by itself; LoadingStep stops it through blinkRoutine. It writes the same label as the
// percentage there.
vl::Routine TransitionManager::BlinkLabel() {
    int dots = 0;
    for (;;) {
        if (vl::Text* text = loadingText.get())
            text->set_text("Loading" + std::string(static_cast<std::size_t>(dots), '.'));
        // Cycles through 0, 1, 2 and 3 dots, then back to none.
        dots = (dots + 1) % 4;
        co_await vl::WaitForSeconds{dotBlinkSpeed};
    }
}
