#pragma once
// The second ad network SDK: app-open ads and banner views (the collapsible banner and its MREC size).
// Ads and views are handles the game holds; dropping or destroying one cancels what it still had coming.
// Callbacks and events arrive on the engine thread in a later frame than the call that caused them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/Event.h"
#include "engine/sdk/SdkTypes.h"

namespace vl {

struct AdValue {
    enum class Precision : std::uint8_t { Unknown, Estimated, PublisherProvided, Precise };
    std::int64_t valueMicros = 0;  // millionths of the currency unit
    std::string currencyCode = "USD";
    Precision precision = Precision::Precise;
};

struct AdapterResponseInfo {
    std::string adSourceName;  // the network that served the ad
    std::string adSourceId;
    std::string adSourceInstanceName;
    std::string adSourceInstanceId;
};

struct ResponseInfo {
    std::string responseId;
    AdapterResponseInfo loadedAdapterResponseInfo;
};

struct AdError {
    int code = 0;  // SecondNetworkError
    std::string message;
    std::string domain = "sim.secondnetwork";
};

struct AdRequest {
    std::map<std::string, std::string> extras;  // e.g. "collapsible" -> "bottom"
};

// Sizes in density-independent units (pixels = units x dpi / 160).
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = 320;
    int height = 50;
    bool adaptive = false;
    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    // The anchored adaptive banner for the current orientation; kFullWidth: the screen's width.
    static AdSize AnchoredAdaptive(int width = kFullWidth) { return {width, 0, true}; }
};

enum class AdPosition : std::uint8_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual const std::string& adUnitId() const = 0;
    // False once shown or destroyed, or when it was loaded longer ago than the ad's expiry.
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    Event<const AdValue&> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual const std::string& adUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool IsDestroyed() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    Event<> OnBannerAdLoaded;
    Event<const AdError&> OnBannerAdLoadFailed;
    Event<> OnAdClicked;
    Event<const AdValue&> OnAdPaid;
    Event<> OnAdImpressionRecorded;
};

class ISecondAdNetwork {
public:
    virtual ~ISecondAdNetwork() = default;
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

    // Optional for loads; `onInitialized` runs once.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    // The callback runs once, with the ad or with the error.
    virtual void LoadAppOpenAd(std::string_view adUnitId, const AdRequest& request,
                               LoadCallback callback) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId, AdSize size,
                                                         AdPosition position) = 0;
};

}  // namespace vl
