#pragma once
// UICanvas: a canvas of the second interface layer, kept once loaded and opened and closed by activating
// its object. Setup puts it on the canvas stack, whose top canvas receives the back key.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {
class Animator;
class RectTransform;
}  // namespace vl

class UICanvas : public vl::Component {
public:
    // Screens taller than this (height / width) get the top inset, clear of a notch.
    static constexpr float kTallScreenRatio = 2.1f;
    static constexpr float kTallScreenInset = 100.f;  // canvas units

    bool IsDestroyOnClose = false;  // destroyed when it closes, so the next open makes a new one

    void Awake() override;  // registers "CloseDirectly" for the delayed close
    void Start() override;  // takes its rectangle and animator; the tall-screen inset

    // Puts this canvas on the stack with BackKey as its back action (a canvas keeps its first action).
    virtual void Setup();
    virtual void BackKey() {}
    virtual void Open();
    // Off the stack, deactivated, destroyed when IsDestroyOnClose.
    virtual void CloseDirectly();
    // CloseDirectly after `delayTime` seconds of scaled time.
    virtual void Close(float delayTime);

    float offsetY() const { return m_OffsetY; }

protected:
    vl::Ref<vl::RectTransform> m_RectTransform;
    vl::Ref<vl::Animator> m_Animator;
    float m_OffsetY = 0.f;  // the top inset applied: 0, or kTallScreenInset

private:
    VL_FIELDS_ACCESS(UICanvas);
};
