/*
 * Small components that animate or fill in one UI object, driven by the engine's callbacks. The
 * scale effects start a tween in Start, on enable or on a click, and keep its handle so that a
 * restart first kills the old one. The rotating, floating and scrolling ones advance in Update by
 * frame time or clock time, and SafeAreaHandler and Scroll do their work once. They share no state
 * with each other; many references fall back to a component on the own object when data sets none.
 */
#include "game/ui/effects/UIEffects.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/text/NumberFormat.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventFields.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/tools/Elapsed.h"
#include "game/ui/effects/EaseField.h"

namespace MainGame::UI {

VL_COMPONENT(ZoomButton, fields.Add("btnTransform", &ZoomButton::btnTransform)
                             .Add("minSize", &ZoomButton::minSize)
                             .Add("maxSize", &ZoomButton::maxSize)
                             .Add("duration", &ZoomButton::duration)
                             .Add("ease", &ZoomButton::ease));
VL_COMPONENT(UIPulseTween, fields.Add("minScale", &UIPulseTween::minScale)
                               .Add("maxScale", &UIPulseTween::maxScale)
                               .Add("halfCycle", &UIPulseTween::halfCycle)
                               .Add("ease", &UIPulseTween::ease)
                               .Add("playOnEnable", &UIPulseTween::playOnEnable));
VL_COMPONENT(ButtonSound, fields.Add("scaleAmount", &ButtonSound::scaleAmount)
                              .Add("isScale", &ButtonSound::isScale)
                              .Add("isScaleInEnable", &ButtonSound::isScaleInEnable)
                              .Add("soundFXType", &ButtonSound::soundFXType));
VL_COMPONENT(RandomUserText, fields.Add("userText", &RandomUserText::userText)
                                 .Add("minUsers", &RandomUserText::minUsers)
                                 .Add("maxUsers", &RandomUserText::maxUsers)
                                 .Add("updateInterval", &RandomUserText::updateInterval)
                                 .Add("changeRange", &RandomUserText::changeRange)
                                 .Add("forceCulture", &RandomUserText::forceCulture)
                                 .Add("cultureCode", &RandomUserText::cultureCode));
VL_COMPONENT(SafeAreaHandler, fields.Add("panel", &SafeAreaHandler::panel));
VL_COMPONENT(EffectSkinRotate, fields.Add("rotationSpeed", &EffectSkinRotate::rotationSpeed)
                                   .Add("floatSpeed", &EffectSkinRotate::floatSpeed)
                                   .Add("floatHeight", &EffectSkinRotate::floatHeight));
VL_COMPONENT(ImageScroller, fields.Add("rawImage", &ImageScroller::rawImage)
                                .Add("scrollSpeed", &ImageScroller::scrollSpeed)
                                .Add("xDirection", &ImageScroller::xDirection)
                                .Add("yDirection", &ImageScroller::yDirection));
VL_COMPONENT(Scroll, fields.Add("scroll", &Scroll::scroll));
VL_COMPONENT(PopUpScale, fields.Add("scrollRect", &PopUpScale::scrollRect)
                             .Add("scaleDuration", &PopUpScale::scaleDuration)
                             .Add("easeType", &PopUpScale::easeType));
VL_COMPONENT(LightRotator, fields.Add("rotationSpeed", &LightRotator::rotationSpeed));
VL_COMPONENT(CustomButton, fields.Add("interactable", &CustomButton::interactable)
                               .Add("isPopupAtStart", &CustomButton::isPopupAtStart)
                               .Add("hasSound", &CustomButton::hasSound)
                               .Add("onClick", &CustomButton::onClick)
                               .Add("minSize", &CustomButton::minSize)
                               .Add("maxSize", &CustomButton::maxSize)
                               .Add("duration", &CustomButton::duration));
VL_COMPONENT(RoundRectUI, fields.Add("buttonColor", &RoundRectUI::buttonColor)
                              .Add("shadowColor", &RoundRectUI::shadowColor)
                              .Add("shapeMultiplier", &RoundRectUI::shapeMultiplier)
                              .Add("shadowMultiplier", &RoundRectUI::shadowMultiplier));

// ---- ZoomButton ----
void ZoomButton::Start() {
    vl::Transform* target = btnTransform ? btnTransform.get() : transform();
    tween_.Kill();
    // The yoyo runs between the scale at its start and maxSize, so minSize has to be applied
    // first.
    target->set_localScale(vl::Vector3::one * minSize);
    // -1 loops without end. One direction takes `duration`, so a full swing out and back lasts 2.4
    // s with the default 1.2.
    tween_ = vl::DOScale(target, maxSize, duration).SetEase(ease).SetLoops(-1, vl::LoopType::Yoyo);
}

// ---- UIPulseTween ----
void UIPulseTween::Awake() { baseScale_ = transform()->localScale(); }

// Runs on every enable, since OnDisable kills the pulse. Awake has read the base scale by then,
// before StartPulse overwrites it.
void UIPulseTween::OnEnable() {
    if (playOnEnable) StartPulse();
}

void UIPulseTween::OnDisable() { tween_.Kill(); }

// May be called while a pulse runs; it restarts from minScale. With the defaults it grows from
// 0.95 to 1.05 in 0.6 s and shrinks back in another 0.6 s.
void UIPulseTween::StartPulse() {
    tween_.Kill();
    transform()->set_localScale(minScale);
    tween_ = vl::DOScale(transform(), maxScale, halfCycle)
                 .SetEase(ease)
                 .SetLoops(-1, vl::LoopType::Yoyo)
                 .SetUpdate(true);
}

// With `reset` the scale from Awake returns; without it the object stays at whatever size the
// pulse had reached.
void UIPulseTween::StopPulse(bool reset) {
    tween_.Kill();
    if (reset) transform()->set_localScale(baseScale_);
}

// ---- ButtonSound ----
void ButtonSound::OnEnable() {
    button = GetComponent<vl::Button>();
    // The id is kept so that OnDisable removes just this listener and leaves the button's others
    // alone. Without that removal, each new enable would add one more sound per click.
    if (vl::Button* b = button.get()) listener_ = b->onClick.AddListener(this, [this] { OnClick(); });
    if (isScaleInEnable) PlayScale();
}

void ButtonSound::OnDisable() {
    if (vl::Button* b = button.get(); b && listener_) b->onClick.RemoveListener(listener_);
    // 0 means no listener is held, so a second disable removes nothing.
    listener_ = 0;
}

void ButtonSound::OnClick() {
    // The sound does not depend on isScale, and without an audio service the click is simply
    // silent.
    if (auto* audio = Services::Interfaces::IAudioService::instance.get()) audio->PlaySfx(soundFXType);
    if (isScale) PlayScale();
}

void ButtonSound::PlayScale() {
    vl::Transform* target = button ? button->transform() : transform();
    // Quick clicks cut the running press short, so two sequences never pull at the same scale. One
    // press takes 0.3 s: 0.15 up to scaleAmount, 0.15 back to 1.
    press_.Kill();
    press_ = vl::Tweens::Sequence();
    press_.Append(vl::DOScale(target, scaleAmount, 0.15f).SetEase(vl::Ease::OutQuad))
        .Append(vl::DOScale(target, 1.f, 0.15f).SetEase(vl::Ease::OutQuad));
}

// ---- RandomUserText ----
void RandomUserText::Start() {
    const std::int32_t lo = std::min(minUsers, maxUsers), hi = std::max(minUsers, maxUsers);
    // The integer Range leaves out its upper bound, so the +1 lets the count start at `hi` itself.
    currentUsers = vl::Random::Range(static_cast<int>(lo), static_cast<int>(hi) + 1);
    Refresh();
}

void RandomUserText::Clamp() {
    // A range set upside down in data still bounds the count.
    const std::int32_t lo = std::min(minUsers, maxUsers), hi = std::max(minUsers, maxUsers);
    // std::clamp requires lo <= hi, which the min and max above guarantee.
    currentUsers = std::clamp(currentUsers, lo, hi);
}

void RandomUserText::Update() {
    timer += vl::Time::deltaTime();
    if (!HasElapsed(timer, updateInterval)) return;
    // Starts again from zero, so time beyond the interval is dropped, not carried into the next
    // one.
    timer = 0.f;
    // A negative changeRange would turn the bounds of Range around; its size alone counts.
    const int range = std::abs(changeRange);
    // The default moves the count by -5000 to +5000, both included. From 1999000 a step of +5000
    // gives 2004000, which Clamp brings back to 2000000.
    currentUsers += vl::Random::Range(-range, range + 1);
    Clamp();
    Refresh();
}

void RandomUserText::Refresh() {
    vl::Text* label = userText.get();
    if (!label) return;
    std::string number;
    // FormatNumber throws on a culture code it does not accept. The label is still written then,
    // formatted without the code, and the error is logged at each refresh.
    try {
        number = vl::FormatNumber(currentUsers, "N0",
                                  forceCulture ? std::string_view(cultureCode) : std::string_view());
    } catch (const std::invalid_argument& e) {
        vl::LogError(std::string("RandomUserText: ") + e.what() + "; the device's culture is used", this);
        number = vl::FormatNumber(currentUsers, "N0");
    }
    label->set_text(number + " users online");
}

// ---- SafeAreaHandler ----
void SafeAreaHandler::Awake() {
    // The cast gives null when the object has a plain transform, and the method then leaves
    // without touching anything.
    if (!panel) panel = dynamic_cast<vl::RectTransform*>(transform());
    vl::RectTransform* rect = panel.get();
    const float w = static_cast<float>(vl::Screen::width()), h = static_cast<float>(vl::Screen::height());
    // The screen size is the divisor below, so zero must not get past here.
    if (!rect || w <= 0 || h <= 0) return;
    const vl::Rect area = vl::Screen::safeArea();
    // Anchors are fractions of the parent, so pixels are divided by the screen size. On a 1000 x
    // 2000 screen with a safe area from y 100 and 1800 high, the anchors run from 0.05 to 0.95
    // vertically. This holds for a panel whose parent covers the whole screen.
    rect->set_anchorMin({area.x / w, area.y / h});
    rect->set_anchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
}

// ---- EffectSkinRotate ----
void EffectSkinRotate::Start() { startPos = transform()->position(); }

void EffectSkinRotate::Update() {
    transform()->Rotate(vl::Vector3::up, rotationSpeed * vl::Time::deltaTime(), vl::Space::World);
    vl::Vector3 p = transform()->position();
    // Height is computed from startPos, not added to the last height, so no error builds up. The
    // defaults swing 0.5 either way in about 6.3 s. x and z stay as they are now, so other code
    // may move the object sideways.
    p.y = startPos.y + floatHeight * std::sin(vl::Time::time() * floatSpeed);
    transform()->set_position(p);
}

// ---- ImageScroller ----
void ImageScroller::Awake() {
    if (!rawImage) rawImage = GetComponent<vl::RawImage>();
}

void ImageScroller::Update() {
    vl::RawImage* image = rawImage.get();
    if (!image) return;
    vl::Rect uv = image->uvRect();
    // The window moves in fractions of the texture: at 0.1 per second and direction 1 it crosses a
    // full width in 10 s. A direction of 0 stops that axis and a negative one reverses it.
    const float step = scrollSpeed * vl::Time::deltaTime();
    uv.x += xDirection * step;
    uv.y += yDirection * step;
    image->set_uvRect(uv);
}

// ---- Scroll ----
void Scroll::Start() {
    if (!scroll) scroll = GetComponent<vl::ScrollRect>();
    if (vl::ScrollRect* view = scroll.get()) view->set_horizontalNormalizedPosition(0.f);
}

// ---- PopUpScale ----
void PopUpScale::OnEnable() {
    tween_.Kill();
    transform()->set_localScale(vl::Vector3::zero);
    // Read before the tween starts, because scaling the content can shift the view. The callback
    // writes this value back on every tween update, so scrolling during the pop has no effect.
    const float kept = scrollRect ? scrollRect->horizontalNormalizedPosition() : 0.f;
    // The callback gets its own Ref, so a scroll view destroyed during the pop is skipped.
    vl::Ref<vl::ScrollRect> view = scrollRect;
    tween_ = vl::DOScale(transform(), 1.f, scaleDuration).SetEase(easeType).OnUpdate([view, kept] {
        if (vl::ScrollRect* v = view.get()) v->set_horizontalNormalizedPosition(kept);
    });
}

// ---- LightRotator ----
void LightRotator::Update() { transform()->Rotate(vl::Vector3(0, 0, rotationSpeed * vl::Time::deltaTime())); }

// ---- CustomButton ----
void CustomButton::Start() {
    if (isPopupAtStart) vl::Log("RedFlag PopUp!");
}

// Nothing in this class changes the scale; this undoes what others, such as a press tween, left
// behind.
void CustomButton::OnDisable() { transform()->set_localScale(vl::Vector3::one); }

void CustomButton::OnPointerClick(vl::PointerEventData& eventData) {
    // `interactable` is tested at the moment of the click only. Turning it off during the wait
    // does not hold back a click already accepted, and each accepted click starts its own wait.
    if (eventData.button != vl::InputButton::Left || !interactable) return;
    if (hasSound) vl::Log("RedFlag HasSound!");
    vl::StartCoroutine(this, ClickLater());
}

vl::Routine CustomButton::ClickLater() {
    co_await vl::WaitForSeconds{0.1f};
    // A button hidden during the wait, for instance with its screen, drops the click.
    if (gameObject()->activeInHierarchy()) onClick.Invoke();
}

void CustomButton::OnPointerDown(vl::PointerEventData& /*eventData*/) { vl::Log("RedFlag PressDown!"); }

void CustomButton::OnPointerUp(vl::PointerEventData& /*eventData*/) { vl::Log("RedFlag PopUp!"); }

}  // namespace MainGame::UI
