#pragma once
// ChoiceLock: holds a screen's choice buttons together. Once one choice starts, none of them can be
// pressed (nor its action called) until that choice gives up: a rewarded ad that was skipped or missing.
//
// The game manager tells only a completed rewarded ad; for a skipped or missing one it makes the pressed
// button interactable again, and that is how the lock learns the choice gave up (Poll, every frame).
#include <vector>

#include "engine/core/Object.h"

namespace vl {
class Button;
}

namespace MainGame::UI {

class ChoiceLock {
public:
    void Set(std::vector<vl::Ref<vl::Button>> buttons);

    // False while a choice runs; else takes the lock and makes every button non-interactable.
    bool TryTake();
    // Every button interactable again; the next choice may start.
    void Release();
    bool taken() const { return taken_; }

    // A rewarded request runs for `pressed` (null: nothing to watch, so the lock is given back at once).
    void AwaitReward(vl::Button* pressed);
    // The ad was watched: the choice goes on and keeps the lock.
    void RewardCompleted() { awaited_.reset(); }
    // Gives the lock back when the awaited button was made interactable again.
    void Poll();

private:
    std::vector<vl::Ref<vl::Button>> buttons_;
    vl::Ref<vl::Button> awaited_;
    bool taken_ = false;
};

// The click sound, when the audio service is there.
void PlayClick();
// Pauses or resumes the map's run timer; a scene without one is logged by `who`.
void PauseRunTimer(const char* who);
void ResumeRunTimer(const char* who);

}  // namespace MainGame::UI
