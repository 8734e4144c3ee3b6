/*
 * Gives each canvas its open and close cycle together with the manager: Setup registers it for the
 * back key, Open activates it, and CloseDirectly undoes both. Close reaches CloseDirectly by its
 * registered name, so an override of Awake has to call this one.
 */
#include "game/ui/canvases/UICanvas.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/ui/canvases/UIGameManager.h"

VL_COMPONENT(UICanvas, fields.Add("IsDestroyOnClose", &UICanvas::IsDestroyOnClose));

void UICanvas::Awake() { RegisterReceiver("CloseDirectly", &UICanvas::CloseDirectly); }

void UICanvas::Start() {
    m_RectTransform = dynamic_cast<vl::RectTransform*>(transform());
    m_Animator = GetComponent<vl::Animator>();
    // A 1080 by 2400 screen gives 2.22 and gets the inset; 1080 by 1920 gives 1.78 and keeps its
    // full height.
    const float ratio = static_cast<float>(vl::Screen::height()) / static_cast<float>(vl::Screen::width());
    if (ratio > kTallScreenRatio) {
        if (vl::RectTransform* rect = m_RectTransform.get()) {
            rect->set_offsetMax({rect->offsetMax().x, -kTallScreenInset});
            rect->set_offsetMin({rect->offsetMin().x, 0.f});
        }
        m_OffsetY = kTallScreenInset;
    }
}

void UICanvas::Setup() {
    UIGameManager* manager = UIGameManager::Ins();
    manager->AddBackUI(this);
    // The manager keeps the action after the canvas closes, so it holds a handle that can be
    // tested, not a bare pointer.
    vl::Ref<UICanvas> self(this);
    manager->PushBackAction(this, [self] {
        if (UICanvas* canvas = self.get()) canvas->BackKey();
    });
}

void UICanvas::Open() { gameObject()->SetActive(true); }

void UICanvas::CloseDirectly() {
    UIGameManager::Ins()->RemoveBackUI(this);
    gameObject()->SetActive(false);
    if (IsDestroyOnClose) vl::Objects::Destroy(gameObject());
}

void UICanvas::Close(float delayTime) { Invoke("CloseDirectly", delayTime); }
