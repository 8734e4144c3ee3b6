#pragma once
// TransitionManager: the persistent service behind every scene change after the boot. It fades its
// overlay in, loads the scene with activation held while the progress bar and the "Loading" label move,
// lets the scene activate behind the picture, holds the picture for a minimum loading time counted from
// the start of the load, and fades out. Its routine runs on this persistent object, so it goes on across
// the load it causes. One transition at a time: a request while one runs is refused with a warning.
//
// Timings are in scaled game time (the frame time), so a transition stands still at time scale 0.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/flow/ITransitionManager.h"
#include "game/foundation/framework/Singleton.h"

namespace vl {
class AsyncOperation;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace vl

// The loading picture of one scene, by the scene's name as the build list gives it.
struct SceneLoadingSprite {
    std::string sceneName;
    std::shared_ptr<const vl::Sprite> sprite;
};
VL_STRUCT(SceneLoadingSprite,
          fields.Add("sceneName", &SceneLoadingSprite::sceneName).Add("sprite", &SceneLoadingSprite::sprite));

class TransitionManager final : public MainGame::Services::Utils::Singleton<TransitionManager>,
                                public ITransitionManager {
public:
    // Publishes `instance` and builds the picture table (the first entry of a scene name wins).
    void Initial() override;

    // Both start the transition and return at once. Refused with a warning while a transition runs;
    // an index outside the build list is an error and starts nothing.
    void TransitionToScene(const std::string& sceneName) override;
    void TransitionToScene(std::int32_t index) override;

    // From the request until the fade-out has ended.
    bool IsTransitioning() const;
    // Scene name to loading picture, as Initial built it.
    const std::map<std::string, std::shared_ptr<const vl::Sprite>>& spriteMap() const { return spriteMap_; }

    vl::Ref<vl::Image> transitionImage;    // shows the loading picture
    vl::Ref<vl::CanvasGroup> canvasGroup;  // the overlay; its alpha is faded (0 while idle)
    vl::Ref<vl::Slider> progressSlider;    // may be empty
    vl::Ref<vl::Text> loadingText;         // may be empty
    float fadeDuration = 1.f;              // seconds per fade; 0 or less sets the alpha at once
    float dotBlinkSpeed = 0.5f;            // seconds between dots of the label; 0 or less: every frame
    std::vector<SceneLoadingSprite> loadingSprites;
    std::shared_ptr<const vl::Sprite> defaultLoadingSprite;  // for scenes without an entry; may be empty
    float minLoadingTime = 2.f;  // seconds the picture stays up, counted from the load's start

private:
    void Begin(std::string sceneName, std::int32_t index);
    vl::Routine Transition(std::string sceneName, std::int32_t index);
    vl::Routine Fade(float targetAlpha);
    vl::Routine LoadingStep(std::shared_ptr<vl::AsyncOperation> operation);
    vl::Routine BlinkLabel();
    void SetLoadingPicture(const std::string& sceneName);

    std::map<std::string, std::shared_ptr<const vl::Sprite>> spriteMap_;
    vl::Ref<vl::Coroutine> transitionRoutine_;
    vl::Ref<vl::Coroutine> blinkRoutine;
};
