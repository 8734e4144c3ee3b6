#pragma once
// Popup: a screen whose second child carries an animator with the states "Open" and "Close". The open
// and close times are the lengths of the controller's clips "PopupOpen" and "PopupClose" (2 s each
// when the controller has none). A second copy of a popup may show over the first.
#include <functional>

#include "engine/async/Routine.h"
#include "game/ui/screens/BaseScreen.h"

namespace vl {
class Animator;
}

namespace ScreenMgr {

class Popup : public BaseScreen {
public:
    Popup() { isPopup = true; }

    vl::Ref<vl::Animator> animator;  // on the second child, taken at creation
    float closeTime = 2.f;           // unscaled seconds of the close animation
    float openTime = 2.f;

    void Awake() override { Init(); }
    // The creation step: takes the animator and reads the clip lengths.
    virtual void Init();

    void OnAnimationIn() override;
    void OnAnimationOut() override;

    // Waits `waitTime` unscaled seconds, then calls onComplete when set.
    vl::Routine RunPopup(float waitTime, std::function<void()> onComplete);

private:
    VL_FIELDS_ACCESS(Popup);
    vl::Transform* Body() const;
    void ReadClipTimes();
    bool timesRead_ = false;
    vl::Vector3 bodyScale_ = vl::Vector3::one;
};

}  // namespace ScreenMgr
