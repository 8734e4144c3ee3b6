/*
 * Slides an image between two anchored points with one endless tween. Show activates the object
 * and restarts the slide; Hide and OnDisable end it. Enabling the object by other means starts no
 * slide, since only Show creates the tween.
 */
#include "game/ui/hud/PingPongMoveUI.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/RectTransform.h"

namespace MainGame::UI {

VL_COMPONENT(PingPongMoveUI, fields.Add("targetImage", &PingPongMoveUI::targetImage)
                                 .Add("pointA", &PingPongMoveUI::pointA)
                                 .Add("pointB", &PingPongMoveUI::pointB)
                                 .Add("moveDuration", &PingPongMoveUI::moveDuration));

void PingPongMoveUI::Awake() {
    IPingPongMoveUI::Instance = vl::Ref<IPingPongMoveUI>(this, this);
    gameObject()->SetActive(false);
}

void PingPongMoveUI::OnDisable() { moveTween.Kill(); }

void PingPongMoveUI::Show() {
    gameObject()->SetActive(true);
    moveTween.Kill();
    vl::RectTransform* image = targetImage.get();
    if (!image) return;
    // The yoyo runs between the image's position at the start and pointB, so the image must stand
    // at pointA first.
    image->set_anchoredPosition(pointA);
    moveTween = vl::DOAnchorPos(image, pointB, moveDuration)
                    .SetEase(vl::Ease::InOutSine)
                    .SetLoops(-1, vl::LoopType::Yoyo);
}

void PingPongMoveUI::Hide() {
    moveTween.Kill();
    gameObject()->SetActive(false);
}

bool PingPongMoveUI::shown() const { return gameObject()->activeInHierarchy(); }

}  // namespace MainGame::UI
