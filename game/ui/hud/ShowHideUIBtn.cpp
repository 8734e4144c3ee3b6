/*
 * Toggles a set of canvases between visible and invisible with one button, whose image and label
 * change along with them. isRed is the state: when true, the next click hides. A click reads it
 * once, applies it to image, label and canvases, and flips it last.
 */
#include "game/ui/hud/ShowHideUIBtn.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace MainGame::UI {

VL_COMPONENT(ShowHideUIBtn, fields.Add("button", &ShowHideUIBtn::button)
                                .Add("targetImage", &ShowHideUIBtn::targetImage)
                                .Add("Text", &ShowHideUIBtn::Text)
                                .Add("isRed", &ShowHideUIBtn::isRed)
                                .Add("canvases", &ShowHideUIBtn::canvases));

void ShowHideUIBtn::Awake() {
    if (vl::Button* b = button.get()) listener_ = b->onClick.AddListener(this, [this] { ToggleColor(); });
}

void ShowHideUIBtn::OnDestroy() {
    if (vl::Button* b = button.get(); b && listener_ != 0) b->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void ShowHideUIBtn::ToggleColor() {
    const bool hide = isRed;
    if (vl::Image* image = targetImage.get()) {
        if (hide)
            image->color.a = 0.f;
        else
            image->color = vl::Color(1.f, 0.f, 0.f, 1.f);
    }
    if (vl::Text* label = Text.get()) label->set_text(hide ? "" : "UI");
    for (const vl::Ref<vl::Canvas>& ref : canvases) {
        vl::Canvas* canvas = ref.get();
        if (!canvas) continue;
        // Visibility goes through the group's alpha, so the canvas object stays active while it is
        // invisible. A canvas without a group gets one here, and later clicks find it again.
        auto* group = canvas->GetComponent<vl::CanvasGroup>();
        if (!group) group = canvas->gameObject()->AddComponent<vl::CanvasGroup>();
        group->set_alpha(hide ? 0.f : 1.f);
    }
    isRed = !isRed;
}

}  // namespace MainGame::UI
