#pragma once
// ADSNativeObj: a volume in a level that asks the ad service for an interstitial when something runs
// into it. Entries until the request has completed each ask again; after it, the object is spent.
#include "engine/core/Component.h"

namespace MainGame::Services::AdsService::Widgets {

class ADSNativeObj final : public vl::Component {
public:
    static constexpr const char* kSource = "ADS_native_obj";

    void OnTriggerEnter(vl::Collider* other) override;
    // The interstitial request's completion.
    void Betrigger();

    bool isTrigged = false;
};

}  // namespace MainGame::Services::AdsService::Widgets
