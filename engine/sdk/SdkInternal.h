#pragma once
// Internal to engine/sdk: the plumbing every simulated SDK shares. Game code never includes this.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkScenario.h"

namespace vl {
class IAdMediation;
class ISecondAdNetwork;
}  // namespace vl

namespace vl::sdk_detail {

SdkScenario& Scenario();
// Bumped by Sdk::Reset; a delivery scheduled before it is dropped.
std::uint64_t Epoch();

void RecordCall(const char* sdk, std::string_view name, std::string detail = {});
void RecordCallback(const char* sdk, std::string_view name, std::string detail = {});
// Keeps the event, writes it to the event file, and (toLog) prints it to the engine log.
void Emit(std::string kind, std::string name, std::vector<EventField> fields, bool toLog);

// Runs fn after `latency` seconds of real time and never before the next frame; never for kSdkNever.
void Deliver(double latency, std::function<void()> fn);

// An ad unit's scripts are queues: each load or show takes the next one, or its format's default once
// the queue is empty.
AdLoadOutcome TakeLoad(AdUnitScript& unit);
double PeekLoadLatency(const AdUnitScript& unit);  // of the load TakeLoad would give, without taking it
AdShowScript TakeShow(const std::string& unitId, AdFormat format);  // the default too for an unknown unit

bool Online();
double Now();  // unscaled seconds
// Pixels per density-independent unit.
float Density();

// Text helpers for call records and log lines.
std::string Quote(std::string_view s);
std::string Num(double v);

// The remote-configuration server (survives only until Sdk::Reset).
struct ServerValues {
    std::vector<std::pair<std::string, RemoteValue>> values;
    std::string source;  // the file they came from, for reports
};
ServerValues& Server();
// Reports once per key and type that a value does not read as `typeName`.
void ReportRemoteMismatch(const std::string& key, const char* typeName, const RemoteValue& value,
                          bool isDefault);

// Factories and the sim-only hooks behind the access points.
std::unique_ptr<IAdMediation> MakeAdMediation();
std::unique_ptr<ISecondAdNetwork> MakeSecondAdNetwork();
std::unique_ptr<IConsent> MakeConsent();
std::unique_ptr<IAnalytics> MakeAnalytics();
std::unique_ptr<IRemoteConfig> MakeRemoteConfig();
std::unique_ptr<IAttribution> MakeAttribution();
std::unique_ptr<INotifications> MakeNotifications();
std::unique_ptr<IAppUpdate> MakeAppUpdate();
std::unique_ptr<IAppReview> MakeAppReview();
std::unique_ptr<IStorePage> MakeStorePage();
std::unique_ptr<IConnectivity> MakeConnectivity();
bool TapMediationView(IAdMediation& ads, std::string_view adUnitId);
bool TapSecondNetworkView(ISecondAdNetwork& net, std::string_view adUnitId);

std::string Sha256Hex(std::string_view data);

}  // namespace vl::sdk_detail
