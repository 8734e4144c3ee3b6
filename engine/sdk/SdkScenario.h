#pragma once
// The script the simulated SDKs follow: what each ad unit's loads and shows do, how the consent form,
// the remote fetch, permissions, update and review answer, and how the device's network behaves.
// Every latency is in seconds of real (unscaled) time; kSdkNever means the answer never comes.
// The file form (JSON) is described in engine/README.md, "Simulated SDKs".
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/SdkTypes.h"

namespace vl {

// What one load request of an ad unit does.
struct AdLoadOutcome {
    bool fill = true;
    double latency = 0.5;
    // Filled:
    std::string network = "Brightwave";  // the serving network's name
    double revenue = 0.002;              // USD paid for the impression
    std::string label;                   // ad-info format label; empty: the format's own
    std::string creativeId = "sim-creative";
    std::optional<double> clickAfter;  // views: the player taps the ad this long after its impression
    // Not filled: a mediation code (AdErrorCode) or the second network's number.
    int errorCode = static_cast<int>(AdErrorCode::NoFill);
    std::string errorMessage = "No fill";

    bool operator==(const AdLoadOutcome&) const = default;
};

enum class ShowResult : std::uint8_t { Displayed, Failed };
enum class RewardTiming : std::uint8_t { None, BeforeClose, AfterClose };
const char* ToString(ShowResult v);    // "displayed", "failed"
const char* ToString(RewardTiming v);  // "none", "before", "after"
bool Parse(std::string_view s, ShowResult& out);
bool Parse(std::string_view s, RewardTiming& out);

// What one show of a full-screen ad (interstitial, rewarded, app-open) does.
struct AdShowScript {
    ShowResult result = ShowResult::Displayed;
    double latency = 0.1;           // show call -> displayed (or display failed)
    double duration = 5.0;          // displayed -> hidden; kSdkNever: the player never closes it
    std::optional<double> clickAt;  // the player taps the ad this long after it was displayed
    // Rewarded only: when the reward comes. Before the close: `rewardOffset` seconds before it (0: in
    // the same frame, just before); after the close: that long after it.
    RewardTiming reward = RewardTiming::BeforeClose;
    double rewardOffset = 0.0;
    std::string rewardLabel = "coins";
    int rewardAmount = 1;
    // Failed:
    int errorCode = static_cast<int>(AdErrorCode::AdDisplayFailed);
    std::string errorMessage = "Display failed";

    bool operator==(const AdShowScript&) const = default;
};

// One ad unit of the app's ad accounts. Loads and shows take the queued outcomes in order, then the
// format's default.
struct AdUnitScript {
    AdFormat format = AdFormat::Interstitial;
    AdNetworkSdk sdk = AdNetworkSdk::Mediation;
    std::deque<AdLoadOutcome> loads;
    std::deque<AdShowScript> shows;

    bool operator==(const AdUnitScript&) const = default;
};

struct AdFormatDefaults {
    AdLoadOutcome load;
    AdShowScript show;
    bool operator==(const AdFormatDefaults&) const = default;
};

struct AdsScenario {
    double initLatency = 0.2;                    // mediation SDK initialisation
    double secondInitLatency = 0.1;              // second network initialisation
    double appOpenExpirySeconds = 4 * 3600.0;    // a loaded app-open ad can be shown this long
    std::map<std::string, AdUnitScript> units;   // by ad-unit id
    std::array<AdFormatDefaults, 5> defaults{};  // by AdFormat

    AdFormatDefaults& Defaults(AdFormat f) { return defaults[static_cast<std::size_t>(f)]; }
    const AdFormatDefaults& Defaults(AdFormat f) const { return defaults[static_cast<std::size_t>(f)]; }
    bool operator==(const AdsScenario&) const = default;
};

struct ConsentScenario {
    double updateLatency = 0.1;
    std::optional<int> updateErrorCode;  // the information update reports this error
    std::string updateErrorMessage = "Consent information update failed";
    bool formRequired = false;  // false: consent is not required where the player is
    double formLatency = 1.5;   // load-and-show call -> form dismissed
    ConsentChoice choice = ConsentChoice::Accept;
    std::optional<int> formErrorCode;  // the form fails to load or show
    std::string formErrorMessage = "Consent form failed";
    bool operator==(const ConsentScenario&) const = default;
};

struct RemoteConfigScenario {
    double defaultsLatency = 0.0;  // defaults stored -> completion callback
    DependencyStatus dependencies = DependencyStatus::Available;
    double dependencyLatency = 0.1;
    bool fetchSucceeds = true;  // also needs the device online
    std::string fetchError = "Fetch failed";
    double fetchLatency = 0.5;
    bool operator==(const RemoteConfigScenario&) const = default;
};

struct AttributionScenario {
    double startLatency = 0.2;  // start call -> the SDK reports it is initialised
    bool operator==(const AttributionScenario&) const = default;
};

struct NotificationScenario {
    PermissionStatus permission = PermissionStatus::Allowed;  // the player's answer (Allowed or Denied)
    double permissionLatency = 0.3;
    bool operator==(const NotificationScenario&) const = default;
};

struct UpdateScenario {
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    int priority = 0;  // 0..5
    int availableVersionCode = 0;
    double infoLatency = 0.2;
    AppUpdateErrorCode infoError = AppUpdateErrorCode::NoError;
    UpdateOutcome outcome = UpdateOutcome::Completed;
    double updateLatency = 2.0;  // started -> ended
    bool operator==(const UpdateScenario&) const = default;
};

struct ReviewScenario {
    double requestLatency = 0.2;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    double launchLatency = 1.0;  // launched -> flow ended (the player's rating is never told)
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    bool operator==(const ReviewScenario&) const = default;
};

struct ReachabilityChange {
    double at = 0.0;  // seconds of real time after the scenario was applied
    Reachability reachability = Reachability::NotReachable;
    bool operator==(const ReachabilityChange&) const = default;
};

struct DeviceScenario {
    Reachability reachability = Reachability::ReachableViaLocalAreaNetwork;
    std::vector<ReachabilityChange> changes;  // in time order
    int screenWidth = 1080;                   // pixels
    int screenHeight = 1920;
    float dpi = 420.f;  // pixels per inch; ad sizes are in units of dpi / 160
    std::string applicationIdentifier = "com.vaultline.game";
    // Opening a URL sends the app to the background, and it comes back after this long
    // (kSdkNever: never; 0: the app stays in front).
    double storeReturnAfter = 3.0;
    bool operator==(const DeviceScenario&) const = default;
};

struct SdkScenario {
    AdsScenario ads;
    ConsentScenario consent;
    RemoteConfigScenario remoteConfig;
    AttributionScenario attribution;
    NotificationScenario notifications;
    UpdateScenario update;
    ReviewScenario review;
    DeviceScenario device;

    // Declares (or replaces) an ad unit and returns its script.
    AdUnitScript& DeclareUnit(const std::string& id, AdFormat format,
                              AdNetworkSdk sdk = AdNetworkSdk::Mediation);
    // The unit's script, or null when the unit is not declared.
    AdUnitScript* Unit(const std::string& id);

    bool operator==(const SdkScenario&) const = default;
};

// Reads a scenario from JSON text on top of `base`: fields the text names replace those of the base,
// an ad unit the base does not declare must give its "format". `source` names the text in errors.
// Returns false with `error` ("FILE:LINE:COLUMN: ..." for malformed JSON, "FILE: /json/pointer: ..."
// otherwise).
bool ParseSdkScenario(const std::string& text, const std::string& source, const SdkScenario& base,
                      SdkScenario& out, std::string& error);
// The whole scenario as JSON text (every field), so ParseSdkScenario gives it back unchanged.
std::string SdkScenarioToJson(const SdkScenario& scenario);

}  // namespace vl
