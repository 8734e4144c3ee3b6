#include "game/services/widgets/ADSNativeObj.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/ports/IAdService.h"

namespace MainGame::Services::AdsService::Widgets {

VL_COMPONENT(ADSNativeObj);

void ADSNativeObj::OnTriggerEnter(vl::Collider* /*other*/) {
    if (isTrigged) return;
    Interfaces::IAdService* ads = Interfaces::IAdService::instance.get();
    if (!ads) {
        vl::LogWarning("ADSNativeObj: no ad service; no interstitial.");
        return;
    }
    // The object may be gone (a level left) by the time the ad ends.
    vl::Ref<ADSNativeObj> self(this);
    ads->ShowInter(kSource, [self] {
        if (ADSNativeObj* obj = self.get()) obj->Betrigger();
    });
}

void ADSNativeObj::Betrigger() { isTrigged = true; }

}  // namespace MainGame::Services::AdsService::Widgets
