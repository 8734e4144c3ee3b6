#pragma once
// The fixed names the game reports its two ad SDKs under, in one place so the trackers and the ad
// managers never spell them two ways.
namespace MainGame::Services::Tracking {

struct AdNames {
    AdNames() = delete;

    // "ad_platform" of "ad_impression", and the attribution monetization network of the second network.
    static constexpr const char* kMediationPlatform = "Mediation";
    static constexpr const char* kSecondNetworkPlatform = "SecondNetwork";
    // "ads_network" of the second network's own formats (app-open, collapsible banner, its MREC).
    static constexpr const char* kSecondNetworkAdsNetwork = "secondnetwork";
};

}  // namespace MainGame::Services::Tracking
