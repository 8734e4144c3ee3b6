#pragma once
// SDKConfigSetting: the ad-unit identifiers that do not come from remote configuration, the MREC network
// choice and the attribution key. A configuration record loaded by name ("SDKConfigSetting",
// assets/SDKConfigSetting.json); its values belong to the publisher's accounts.
//
// Declared and registered here, header-only, so any library can load it: the registration below is an
// inline variable, run once per process however many libraries include this header.
#include <memory>
#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"

namespace MainGame::Services::AdsService {

struct SDKConfigSetting {
    std::string AttributionKey;             // 22 letters and digits; never logged
    std::string IOSAppId;                   // empty in this game
    std::string AppOpenAdUnitId;            // second network
    std::string BannerAdUnitId;             // mediation, 16 hexadecimal digits
    std::string MRecAdUnitId;               // mediation, 16 hexadecimal digits
    std::string CollapsibleBannerAdUnitId;  // second network
    bool UseSecondNetworkMRec = false;      // true: the MREC comes from the second network
    std::string MRecSecondNetworkAdUnitId;  // second network

    static constexpr const char* kResourcePath = "SDKConfigSetting";

    // The shared record, or null (an error logged by the loader when the file is malformed; nothing
    // logged when there is no such file).
    static std::shared_ptr<const SDKConfigSetting> Load();
};

VL_STRUCT(SDKConfigSetting,
          fields.Add("AttributionKey", &SDKConfigSetting::AttributionKey)
              .Add("IOSAppId", &SDKConfigSetting::IOSAppId)
              .Add("AppOpenAdUnitId", &SDKConfigSetting::AppOpenAdUnitId)
              .Add("BannerAdUnitId", &SDKConfigSetting::BannerAdUnitId)
              .Add("MRecAdUnitId", &SDKConfigSetting::MRecAdUnitId)
              .Add("CollapsibleBannerAdUnitId", &SDKConfigSetting::CollapsibleBannerAdUnitId)
              .Add("UseSecondNetworkMRec", &SDKConfigSetting::UseSecondNetworkMRec)
              .Add("MRecSecondNetworkAdUnitId", &SDKConfigSetting::MRecSecondNetworkAdUnitId));

inline const bool kSDKConfigSettingRegistered =
    ::vl::data::detail::RegisterRecord<SDKConfigSetting>("MainGame::Services::AdsService::SDKConfigSetting");

inline std::shared_ptr<const SDKConfigSetting> SDKConfigSetting::Load() {
    (void)kSDKConfigSettingRegistered;
    return ::vl::Resources::Load<SDKConfigSetting>(kResourcePath);
}

}  // namespace MainGame::Services::AdsService
