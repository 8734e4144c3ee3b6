/*
 * Maps the steps of an ad flow to fixed event names and hands them to two independent receivers,
 * analytics and attribution. Ad managers call through the interface's slot, which a static
 * initializer here fills, and the methods pass on to three local helpers: analytics events, bare
 * attribution names and revenue. Paid impressions take two paths: the second network's four
 * callbacks meet in SecondNetworkPaid, while mediation impressions are handled whole in
 * AdRevenuePaidEvent. Both paths end in one "ad_impression" event and one revenue report. The
 * event strings are what the receivers get, so renaming one starts a separate event there.
 */
#include "game/services/tracking/AdTrackingService.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/text/Format.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/services/tracking/AdNames.h"
#include "game/services/tracking/IMMPService.h"

namespace MainGame::Services::Tracking {

using Interfaces::AnalyticsParams;
using Interfaces::AnalyticsValue;
using MMP::AdsFormat;
using MMP::AdsMediation;

namespace {

// The library's tracker is in place before any service starts, so the ad service (which starts first)
// already reports through it.
const bool kInstalled = [] {
    // The slot can be filled this early because an empty shared_ptr is constant-initialized: it
    // exists before any dynamic initializer runs, and none resets it later.
    AdTrackingService::Install();
    return true;
}();

// The slot is read again on each call, so a service that starts later is picked up without further
// wiring. `params` alternates name and value, so every caller must list them in pairs.
void Analytics(std::string_view name, const AnalyticsParams& params = {}) {
    if (Interfaces::IAnalyticsService* analytics = Interfaces::IAnalyticsService::instance.get())
        analytics->LogEvent(name, params);
}

// Passes a name and no parameters, so whatever attribution has to tell apart must be part of the
// name itself.
void Attribution(std::string_view name) {
    if (Interfaces::IMMPService* mmp = Interfaces::IMMPService::instance.get()) mmp->LogEvent(name);
}

// Sends no additional parameters: the trailing {} is an empty map.
void Revenue(std::string_view network, AdsMediation mediation, double revenue, std::string_view currency,
             AdsFormat format, std::string_view adUnit) {
    if (Interfaces::IMMPService* mmp = Interfaces::IMMPService::instance.get())
        mmp->LogAdRevenue(network, mediation, revenue, currency, format, adUnit, {});
}

// A network name as a parameter value: an empty name is no value, so only its pair is left out.
AnalyticsValue Network(const std::string& name) {
    return name.empty() ? AnalyticsValue() : AnalyticsValue(name);
}

// The returned text is sent as the "reason" value. "Unknown" is reached only by a value outside
// the three enumerators, such as one added to the enum without a case here.
const char* ReasonName(Interfaces::IAdTrackingService::AdsFailReason reason) {
    using Reason = Interfaces::IAdTrackingService::AdsFailReason;
    switch (reason) {
        case Reason::NoFills:
            return "NoFills";
        case Reason::NoInternet:
            return "NoInternet";
        case Reason::LowFPS:
            return "LowFPS";
    }
    return "Unknown";
}

// The attribution format of a mediation format label: an MREC (and anything unknown) counts as Banner.
AdsFormat FormatOfLabel(std::string label) {
    // The label is taken by value, so lowering it leaves the caller's text alone. The lambda takes
    // unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first match wins, so the order of the tests matters: "REWARDED_INTER" contains both
    // "inter" and "reward" and comes out as Interstitial.
    if (label.find("banner") != std::string::npos) return AdsFormat::Banner;
    if (label.find("inter") != std::string::npos) return AdsFormat::Interstitial;
    if (label.find("reward") != std::string::npos) return AdsFormat::Rewarded;
    return AdsFormat::Banner;
}

}  // namespace

// The first call comes from kInstalled's own initializer, before that constant has its value; the
// cast to void discards it, so nothing depends on it. A repeated call keeps the instance already
// in the slot.
void AdTrackingService::Install() {
    (void)kInstalled;
    if (!Instance) Instance = std::make_shared<AdTrackingService>();
}

void AdTrackingService::BannerShow(const std::string& adNetwork) {
    Analytics("banner_show", {"ads_network", Network(adNetwork)});
}

void AdTrackingService::BannerClick(const std::string& adNetwork) {
    Analytics("banner_click", {"ads_network", Network(adNetwork)});
}

void AdTrackingService::BannerLoadFail(const std::string& error) {
    Analytics("banner_show_fail", {"error", error});
}

// Reported to attribution alone, which gets only a name here, so the source is not sent.
void AdTrackingService::InterCallShow(const std::string& /*intersSource*/) {
    Attribution("af_inters_ad_eligible");
}

void AdTrackingService::InterReady(const std::string& adNetwork) {
    Analytics("inters_ready", {"ads_network", Network(adNetwork)});
    Attribution("af_inters_api_called");
}

void AdTrackingService::InterCanShow(const std::string& intersSource) {
    Analytics("inters_can_show", {"source", intersSource});
}

// The reason travels as its text from ReasonName, not as the enum's number, so reordering the
// enumerators does not change what is reported.
void AdTrackingService::InterNotReady(const std::string& intersSource, AdsFailReason reason) {
    Analytics("inters_not_ready", {"source", intersSource, "reason", ReasonName(reason)});
}

void AdTrackingService::InterLoadFailed(const std::string& errorCode, const std::string& message) {
    Analytics("inters_load_fail", {"error_code", errorCode, "message", message});
}

void AdTrackingService::InterShowFail(const std::string& intersSource, const std::string& adNetwork,
                                      const std::string& error) {
    Analytics("inters_show_fail",
              {"source", intersSource, "ads_network", Network(adNetwork), "error", error});
}

void AdTrackingService::InterShow(const std::string& intersSource, const std::string& adNetwork) {
    Analytics("inters_show", {"source", intersSource, "ads_network", Network(adNetwork)});
    Attribution("af_inters_displayed");
}

void AdTrackingService::InterClose(const std::string& intersSource, const std::string& adNetwork) {
    Analytics("inters_close", {"source", intersSource, "ads_network", Network(adNetwork)});
}

void AdTrackingService::InterClick(const std::string& intersSource, const std::string& adNetwork) {
    Analytics("inters_click", {"source", intersSource, "ads_network", Network(adNetwork)});
}

// The count is part of the name, so each count is an event of its own: 5 gives
// "af_inters_displayed_5_times". This comes on top of the plain "af_inters_displayed" that
// InterShow sends.
void AdTrackingService::CountInterShow(int count) {
    Attribution(vl::Format("af_inters_displayed_{0}_times", count));
}

void AdTrackingService::RewardReady(const std::string& adsNetwork) {
    Analytics("rewarded_ready", {"ads_network", Network(adsNetwork)});
    Attribution("af_rewarded_api_called");
}

void AdTrackingService::RewardedLoadFailed(const std::string& errorCode, const std::string& message) {
    Analytics("rewarded_load_fail", {"error_code", errorCode, "message", message});
}

void AdTrackingService::RewardClickToShow(const std::string& rewardedType) {
    Analytics("rewarded_click_to_show", {"type", rewardedType});
    Attribution("af_rewarded_ad_eligible");
}

void AdTrackingService::RewardNotReady(const std::string& rewardedType, AdsFailReason reason) {
    Analytics("rewarded_not_ready", {"type", rewardedType, "reason", ReasonName(reason)});
}

void AdTrackingService::RewardShow(const std::string& rewardedType, const std::string& adsNetwork) {
    Analytics("rewarded_show", {"type", rewardedType, "ads_network", Network(adsNetwork)});
    Attribution("af_rewarded_ad_displayed");
}

// The rewarded type is left out of this event; only the error and the network are sent.
void AdTrackingService::RewardShowFail(const std::string& /*rewardedType*/, const std::string& error,
                                       const std::string& adsNetwork) {
    Analytics("rewarded_show_fail", {"error", error, "ads_network", Network(adsNetwork)});
}

// Unlike RewardShow, this event and "rewarded_complete" carry the type but not the network.
void AdTrackingService::RewardClick(const std::string& rewardedType, const std::string& /*adsNetwork*/) {
    Analytics("rewarded_click", {"type", rewardedType});
}

void AdTrackingService::RewardComplete(const std::string& rewardedType, const std::string& /*adsNetwork*/) {
    Analytics("rewarded_complete", {"type", rewardedType});
}

void AdTrackingService::RewardSkip(const std::string& rewardedType) {
    Analytics("rewarded_skip", {"type", rewardedType});
}

void AdTrackingService::MRecShow(const std::string& adNetwork) {
    Analytics("mrec_show", {"ads_network", Network(adNetwork)});
}

void AdTrackingService::MRecClick(const std::string& adNetwork) {
    Analytics("mrec_click", {"ads_network", Network(adNetwork)});
}

void AdTrackingService::MRecLoadFail(const std::string& error) {
    Analytics("mrec_show_fail", {"error", error});
}

// The loaded adapter's source id is what ends up as the ad unit in both reports. The reference
// points into `responseInfo` and is used only during this call.
void AdTrackingService::MRecAdPaidEvent(const vl::AdValue& adInfo, const vl::ResponseInfo& responseInfo) {
    const vl::AdapterResponseInfo& adapter = responseInfo.loadedAdapterResponseInfo;
    SecondNetworkPaid(adInfo, adapter.adSourceName, adapter.adSourceId, "MRec");
}

void AdTrackingService::OpenAdPaidEvent(const vl::AdValue& adInfo, const vl::ResponseInfo& responseInfo) {
    const vl::AdapterResponseInfo& adapter = responseInfo.loadedAdapterResponseInfo;
    SecondNetworkPaid(adInfo, adapter.adSourceName, adapter.adSourceId, "Open Ads");
}

void AdTrackingService::CollapsibleBannerAdPaidEvent(const vl::AdValue& adInfo,
                                                     const vl::ResponseInfo& responseInfo) {
    const vl::AdapterResponseInfo& adapter = responseInfo.loadedAdapterResponseInfo;
    SecondNetworkPaid(adInfo, adapter.adSourceName, adapter.adSourceId, "Collapsible Banner");
}

// Source and unit arrive ready from the caller, so no adapter record is read here.
void AdTrackingService::ImmersiveAdPaidEvent(const vl::AdValue& adInfo, const std::string& adSource,
                                             const std::string& adUnit) {
    SecondNetworkPaid(adInfo, adSource, adUnit, "Immersive Ads");
}

// Shared end of the four second-network callbacks; they differ only in where source and unit come
// from and in the format label.
void AdTrackingService::SecondNetworkPaid(const vl::AdValue& adInfo, const std::string& adSource,
                                          const std::string& adUnit, std::string_view formatLabel) {
    // The amount arrives in millionths of a currency unit: 2500 micros become 0.0025. The division
    // is done in double, since an integer division would turn amounts below one unit into 0.
    const double value = static_cast<double>(adInfo.valueMicros) / 1'000'000.0;
    // The network may pay in another currency than USD; report the one it names.
    const std::string currency = adInfo.currencyCode.empty() ? std::string("USD") : adInfo.currencyCode;
    Analytics("ad_impression",
              {"ad_platform", AdNames::kSecondNetworkPlatform, "ad_source", Network(adSource), "ad_unit_name",
               adUnit, "ad_format", formatLabel, "currency", currency, "value", value});
    // Attribution gets Banner for every second-network format; the label, such as "Open Ads",
    // reaches analytics alone. The network given is the fixed platform name, not `adSource`.
    Revenue(AdNames::kSecondNetworkPlatform, AdsMediation::SecondNetwork, value, currency, AdsFormat::Banner,
            adUnit);
}

void AdTrackingService::AdRevenuePaidEvent(const vl::AdInfo& adInfo) {
    // The mediation SDK reports revenue in USD by its contract.
    Analytics("ad_impression", {"ad_platform", AdNames::kMediationPlatform, "ad_source",
                                Network(adInfo.networkName), "ad_unit_name", adInfo.adUnitIdentifier,
                                "ad_format", adInfo.adFormat, "currency", "USD", "value", adInfo.revenue});
    // The revenue is passed on as it comes, without the micros division of the other path, and the
    // monetization network is the one named in the impression. That name is not wrapped in
    // Network(), so an empty one arrives here as empty text while analytics drops its pair.
    Revenue(adInfo.networkName, AdsMediation::Mediation, adInfo.revenue, "USD",
            FormatOfLabel(adInfo.adFormat), adInfo.adUnitIdentifier);
}

void AdTrackingService::InterClickToShow(const std::string& intersSource) {
    Analytics("inters_click_to_show", {"source", intersSource});
}

}  // namespace MainGame::Services::Tracking
