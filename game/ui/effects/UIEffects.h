#pragma once
// The screens' small motion and polish components. Each works alone on its own object.
#include <cstdint>
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"
#include "game/foundation/audio/SoundFXData.h"

namespace vl {
class Button;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace vl

namespace MainGame::UI {

// An endless back-and-forth scale between minSize and maxSize.
class ZoomButton final : public vl::Component {
public:
    vl::Ref<vl::Transform> btnTransform;  // the own transform when not set
    float minSize = 1.f;
    float maxSize = 1.1f;
    float duration = 1.2f;
    vl::Ease ease = vl::Ease::InOutQuad;

    void Start() override;

private:
    vl::Tween tween_;
};

// A pulse between minScale and maxScale every halfCycle, on real time (it goes on while paused).
class UIPulseTween final : public vl::Component {
public:
    vl::Vector3 minScale{0.95f, 0.95f, 1.f};
    vl::Vector3 maxScale{1.05f, 1.05f, 1.f};
    float halfCycle = 0.6f;
    vl::Ease ease = vl::Ease::InOutSine;
    bool playOnEnable = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void StartPulse();
    void StopPulse(bool reset);

private:
    vl::Vector3 baseScale_ = vl::Vector3::one;
    vl::Tween tween_;
};

// Plays a sound on its button's click and gives the button a short press scale.
class ButtonSound final : public vl::Component {
public:
    vl::Ref<vl::Button> button;  // taken when enabled
    float scaleAmount = 1.2f;
    bool isScale = true;
    bool isScaleInEnable = false;
    SoundFXData soundFXType = SoundFXData::ClickUI;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();
    void PlayScale();
    vl::ListenerId listener_ = 0;
    vl::Sequence press_;
};

// A made-up count of players online that drifts every few seconds: "1.234.567 users online".
class RandomUserText final : public vl::Component {
public:
    vl::Ref<vl::Text> userText;
    std::int32_t minUsers = 800000;
    std::int32_t maxUsers = 2000000;
    float updateInterval = 3.f;  // seconds
    std::int32_t changeRange = 5000;
    bool forceCulture = false;
    std::string cultureCode = "vi-VN";
    std::int32_t currentUsers = 0;
    float timer = 0.f;

    void Start() override;
    void Update() override;
    void Refresh();  // writes the label

private:
    void Clamp();
};

// Fits its panel's anchors to the device's safe area, once, when created.
class SafeAreaHandler final : public vl::Component {
public:
    vl::Ref<vl::RectTransform> panel;  // the own rectangle when not set
    void Awake() override;
};

// A showcase that turns about the world up axis and floats up and down.
class EffectSkinRotate final : public vl::Component {
public:
    float rotationSpeed = 45.f;  // degrees per second
    float floatSpeed = 1.f;
    float floatHeight = 0.5f;
    vl::Vector3 startPos;

    void Start() override;
    void Update() override;
};

// An endlessly scrolling picture: the texture window moves every frame.
class ImageScroller final : public vl::Component {
public:
    vl::Ref<vl::RawImage> rawImage;  // the own one when not set
    float scrollSpeed = 0.1f;
    float xDirection = 1.f;
    float yDirection = 1.f;

    void Awake() override;
    void Update() override;
};

// Puts its scroll view at its leftmost position when it starts.
class Scroll final : public vl::Component {
public:
    vl::Ref<vl::ScrollRect> scroll;
    void Start() override;
};

// Pops in from nothing when enabled, keeping a scroll view where it was meanwhile.
class PopUpScale final : public vl::Component {
public:
    vl::Ref<vl::ScrollRect> scrollRect;  // optional
    float scaleDuration = 0.3f;
    vl::Ease easeType = vl::Ease::OutBack;

    void OnEnable() override;

private:
    vl::Tween tween_;
};

// Turns about its own Z axis.
class LightRotator final : public vl::Component {
public:
    float rotationSpeed = 90.f;  // degrees per second
    void Update() override;
};

// A button that answers the primary pointer button with onClick 0.1 s (scaled) later, while interactable.
class CustomButton final : public vl::Component,
                           public vl::IPointerClickHandler,
                           public vl::IPointerDownHandler,
                           public vl::IPointerUpHandler {
public:
    bool interactable = true;
    bool isPopupAtStart = false;
    bool hasSound = true;
    vl::UIEvent<> onClick;
    float minSize = 0.95f;  // kept for data; not used
    float maxSize = 1.05f;
    float duration = 0.1f;

    vl::UIEvent<>& OnClick() { return onClick; }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(vl::PointerEventData& eventData) override;
    void OnPointerDown(vl::PointerEventData& eventData) override;
    void OnPointerUp(vl::PointerEventData& eventData) override;

private:
    vl::Routine ClickLater();
};

// Values for a rounded-rectangle look; no behaviour of its own.
class RoundRectUI final : public vl::Component {
public:
    vl::Color buttonColor{0, 0, 0, 1};
    vl::Color shadowColor{0, 0, 0, 1};
    float shapeMultiplier = 2.f;
    vl::Vector2 shadowMultiplier{1, 1};
};

}  // namespace MainGame::UI
