#pragma once
// The ad mediation SDK: interstitial, rewarded, banner and MREC units, consent flags, initialisation and
// revenue. Every event is raised on the engine thread in a later frame than the call that caused it.
#include <string>
#include <string_view>

#include "engine/async/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/sdk/SdkTypes.h"

namespace vl {

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;     // "INTER", "REWARDED", "BANNER", "MREC", or the scenario's label
    std::string networkName;  // the network that served the ad
    std::string networkPlacement;
    std::string placement;  // what the show call passed
    std::string creativeIdentifier;
    double revenue = 0.0;  // USD
    std::string revenuePrecision = "exact";
};

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool hasUserConsent = false;
    bool doNotSell = false;
    std::string countryCode = "VN";
};

// Events of one full-screen format. The unit id comes first.
struct FullscreenAdEvents {
    Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
    Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    Event<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;  // rewarded only
};

// Events of one view format (banner or MREC).
struct AdViewEvents {
    Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
    Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    Event<const std::string&, const AdInfo&> OnAdExpandedEvent;
    Event<const std::string&, const AdInfo&> OnAdCollapsedEvent;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    // Privacy flags: read by the SDK when it initialises and when it requests ads.
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual bool HasUserConsent() const = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual bool IsDoNotSell() const = 0;

    // Each call raises OnSdkInitializedEvent once. Loads made before the first initialisation has
    // finished fail with NotInitialized.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Full-screen formats. A load while the unit is loading or holds a ready ad does nothing; a show of
    // a unit without a ready ad, or while another full-screen ad is on screen, fails to display.
    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {}) = 0;
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {}) = 0;

    // Views. Create makes a hidden, unloaded view (replacing the unit's old one); Load requests an ad
    // for it; the ad pays when it is first both loaded and shown.
    virtual void CreateBanner(std::string_view adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                         std::string_view value) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
    virtual void LoadBanner(std::string_view adUnitId) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;
    virtual void DestroyBanner(std::string_view adUnitId) = 0;
    // Screen pixels, y up from the bottom edge; empty while no ad is loaded in the view.
    virtual Rect GetBannerLayout(std::string_view adUnitId) const = 0;

    virtual void CreateMRec(std::string_view adUnitId, AdViewPosition position) = 0;
    virtual void UpdateMRecPosition(std::string_view adUnitId, AdViewPosition position) = 0;
    virtual void LoadMRec(std::string_view adUnitId) = 0;
    virtual void ShowMRec(std::string_view adUnitId) = 0;
    virtual void HideMRec(std::string_view adUnitId) = 0;
    virtual void DestroyMRec(std::string_view adUnitId) = 0;
    virtual Rect GetMRecLayout(std::string_view adUnitId) const = 0;

    Event<const SdkConfiguration&> OnSdkInitializedEvent;
    FullscreenAdEvents Interstitial;
    FullscreenAdEvents Rewarded;
    AdViewEvents Banner;
    AdViewEvents MRec;
};

}  // namespace vl
