#pragma once
// The process-wide access points of the simulated platform SDKs, their script, the record of every call
// and the event log. Engine::Reset puts everything back to the built-in scenario (see Sdk::Reset).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/sdk/SdkTypes.h"

namespace vl {

class IAdMediation;
class ISecondAdNetwork;
class IConsent;
class IAnalytics;
class IRemoteConfig;
class IAttribution;
class INotifications;
class IAppUpdate;
class IAppReview;
class IStorePage;
class IConnectivity;
struct SdkScenario;

enum class SdkCallKind : std::uint8_t { Call, Callback };

// One call into an SDK, or one callback or event it delivered. `detail` never holds a secret.
struct SdkCall {
    SdkCallKind kind = SdkCallKind::Call;
    std::string sdk;     // "mediation", "second_network", "consent", "analytics", "remote_config",
                         // "attribution", "notifications", "update", "review", "store", "connectivity"
    std::string name;    // the operation or callback ("LoadInterstitial", "OnAdLoadedEvent")
    std::string detail;  // its arguments as "key=value" pairs
    int frame = 0;
    double time = 0.0;  // unscaled seconds
};

using EventValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
struct EventField {
    std::string name;
    EventValue value;
};

// An analytics, attribution, ad or scene event, as the event file has it.
struct SdkEvent {
    std::string kind;  // "analytics", "attribution", "ad", "scene"
    std::string name;
    std::vector<EventField> fields;
    int frame = 0;
    double time = 0.0;
};

namespace Sdk {

IAdMediation& Ads();
ISecondAdNetwork& SecondNetwork();
IConsent& Consent();
IAnalytics& Analytics();
IRemoteConfig& RemoteConfig();
IAttribution& Attribution();
INotifications& Notifications();
IAppUpdate& Update();
IAppReview& Review();
IStorePage& Store();
IConnectivity& Connectivity();

// The scenario the SDKs follow from now on. Tests change it in place; queued ad outcomes are consumed
// as loads and shows happen. Changing `device` here takes effect at the next read; reachability changes
// on a timeline need ApplyScenario.
SdkScenario& Script();
// Replaces the scenario and starts its reachability timeline from now.
void ApplyScenario(const SdkScenario& scenario);

// Every call and callback so far, in order.
const std::vector<SdkCall>& Calls();
int CountCalls(std::string_view sdk, std::string_view name);
void ClearCalls();
// Every event so far, in order.
const std::vector<SdkEvent>& Events();
std::vector<SdkEvent> EventsOfKind(std::string_view kind);
void ClearEvents();

// Records an event of another kind (the runner's "scene" events): kept, and written to the event file.
void WriteEvent(std::string_view kind, std::string_view name, std::vector<EventField> fields = {});

// Drops every SDK's state, queued callbacks, the call and event records, the server values, and puts
// the built-in scenario back (no ad units). The event file stays open. Engine::Reset calls it.
void Reset();

// Device actions of the player, for tests and scripts. A tap on a loaded, visible banner or MREC of the
// mediation SDK (or a second-network view of that unit) is reported in the next frame; false when there
// is nothing to tap.
bool TapAdView(std::string_view adUnitId);
void SetReachability(Reachability reachability);

}  // namespace Sdk

// The runner's files. Each returns false with an error naming the file (and line and column for
// malformed JSON); nothing is changed then.
// A scenario is read on top of the current one (see ParseSdkScenario), so `--sdk FILE` after the
// bundled default only has to say what differs.
bool LoadSdkScenario(const std::string& path, std::string& error);
bool SaveSdkScenario(const std::string& path, std::string& error);
// The remote-configuration server's values: a JSON object of key -> boolean, number, text, or an array
// or object (kept as its JSON text). Replaces the server values; they become active at the next fetch.
bool LoadRemoteValues(const std::string& path, std::string& error);
// Writes every event as one JSON line to `path` (created or truncated), flushed line by line.
bool OpenEventLog(const std::string& path, std::string& error);
void CloseEventLog();
// Loads assetsDir/sdk/default_scenario.json and assetsDir/sdk/default_remote.json.
bool LoadSdkDefaults(const std::string& assetsDir, std::string& error);

}  // namespace vl
