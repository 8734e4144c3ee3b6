/*
 * Rocks the icon about z through a repeating call to Shake, which drops the previous tween before
 * it starts a new one. One wobble takes 4 x 0.1 = 0.4 s, so it ends well before the next call.
 */
#include "game/ui/hud/WarningIconTween.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"

namespace MainGame::UI {

VL_COMPONENT(WarningIconTween, );

WarningIconTween::WarningIconTween() { RegisterReceiver("Shake", &WarningIconTween::Shake); }

void WarningIconTween::Start() { InvokeRepeating("Shake", 0.f, kInterval); }

void WarningIconTween::OnDestroy() { tween_.Kill(); }

void WarningIconTween::Shake() {
    tween_.Kill();
    vl::Transform* icon = transform();
    // The completion holds a Ref instead of the raw pointer and tests it, so a destroyed transform
    // is skipped.
    vl::Ref<vl::Transform> target(icon);
    tween_ = vl::DOLocalRotate(icon, {0.f, 0.f, kAngle}, kHalfCycle)
                 .SetLoops(kHalfCycles, vl::LoopType::Yoyo)
                 .OnComplete([target] {
                     if (vl::Transform* t = target.get()) t->set_localRotation(vl::Quaternion::identity);
                 });
}

}  // namespace MainGame::UI
