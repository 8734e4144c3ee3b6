#pragma once
// The toast: one short message over every screen for 2.5 s of real time. One toast object lives for the
// whole run (it survives scene loads); a later one removes itself. Reached through
// IToastUIScript::Instance.
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/foundation/ports/IToastUIScript.h"

namespace vl {
class Coroutine;
class GameObject;
class RectTransform;
class Text;
}  // namespace vl

namespace BrimloLibs::ToastUI {

class ToastUIScript final : public vl::Component, public IToastUIScript {
public:
    static constexpr float kShowSeconds = 2.5f;  // real time
    static constexpr float kGlowScale = 2.4f;    // the glow is the text's preferred size times this

    vl::Ref<vl::GameObject> goContainer;  // shown while a message is up
    vl::Ref<vl::RectTransform> rectGlow;  // behind the text
    vl::Ref<vl::Text> txtContent;         // rich text

    void Awake() override;
    void OnDestroy() override;

    void ShowToast(const std::string& text) override;
    void ShowToast(const std::string& text, float delay) override;
    void ShowToast(const std::string& text, vl::Color color) override;
    IToastUIWithAnchor& GetOrAddAnchor() override;

private:
    void Show(const std::string& text);
    vl::Routine HideAfter(float seconds);
    vl::Ref<vl::Coroutine> autoHide_;
};

}  // namespace BrimloLibs::ToastUI
