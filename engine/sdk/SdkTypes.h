#pragma once
// Value types shared by the simulated platform SDKs and their scenario.
#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

// A latency that never elapses: the callback it belongs to never comes.
inline constexpr double kSdkNever = -1.0;

enum class AdFormat : std::uint8_t { Interstitial, Rewarded, Banner, MRec, AppOpen };
// Which of the two ad SDKs serves a unit.
enum class AdNetworkSdk : std::uint8_t { Mediation, SecondNetwork };

// Where the mediation SDK places a banner or MREC view; the numbers are the SDK's own.
enum class AdViewPosition : std::uint8_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// The mediation SDK's error codes. The game reports them by member name.
enum class AdErrorCode : std::int32_t {
    Unspecified = 0,
    NoFill = 1,
    AdLoadFailed = 2,
    AdDisplayFailed = 3,
    NetworkError = 4,
    NetworkTimeout = 5,
    NoNetwork = 6,
    FullscreenAdAlreadyShowing = 7,
    FullscreenAdNotReady = 8,
    InvalidAdUnit = 9,
    NotInitialized = 10,
};

// The second network's load error codes (reported as their decimal number).
namespace SecondNetworkError {
constexpr int kInternalError = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNetworkError = 2;
constexpr int kNoFill = 3;
constexpr int kAdAlreadyUsed = 4;  // show of an ad that was shown or destroyed
constexpr int kAdNotReady = 5;     // show of an expired ad
constexpr int kAppIdMissing = 8;
constexpr int kInvalidAdUnit = 9;
}  // namespace SecondNetworkError

enum class Reachability : std::uint8_t {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

enum class ConsentStatus : std::uint8_t { Unknown, NotRequired, Required, Obtained };
// What the player does with the consent form.
enum class ConsentChoice : std::uint8_t { Accept, Decline, Dismiss };

enum class DependencyStatus : std::uint8_t {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

enum class PermissionStatus : std::uint8_t { NotRequested, RequestPending, Allowed, Denied };

enum class UpdateAvailability : std::uint8_t {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress
};
enum class AppUpdateType : std::uint8_t { Flexible, Immediate };
enum class AppUpdateStatus : std::uint8_t {
    Unknown,
    Pending,
    Downloading,
    Downloaded,
    Installing,
    Installed,
    Failed,
    Canceled
};
// How a started update ends in the simulation.
enum class UpdateOutcome : std::uint8_t { Completed, Canceled, Failed };
enum class AppUpdateErrorCode : std::int32_t {
    NoError = 0,
    ErrorUnknown = 1,
    ErrorApiNotAvailable = 2,
    ErrorInvalidRequest = 3,
    ErrorUpdateUnavailable = 4,
    ErrorUpdateNotAllowed = 5,
    ErrorDownloadNotPresent = 6,
    ErrorUpdateInProgress = 7,
    ErrorInternalError = 8,
    ErrorUserCanceled = 9,
    ErrorUpdateFailed = 10,
    ErrorPlayStoreNotFound = 11,
    ErrorAppNotOwned = 12,
};
enum class ReviewErrorCode : std::int32_t {
    NoError = 0,
    ErrorUnknown = 1,
    ErrorApiNotAvailable = 2,
    ErrorInvalidRequest = 3,
    ErrorPlayStoreNotFound = 4,
    ErrorInternalError = 5,
};

// Member names, for logs, events and the scenario file; Parse* return false on an unknown name.
const char* ToString(AdFormat v);
const char* ToString(AdNetworkSdk v);
const char* ToString(AdViewPosition v);
const char* ToString(AdErrorCode v);
const char* ToString(Reachability v);
const char* ToString(ConsentStatus v);
const char* ToString(ConsentChoice v);
const char* ToString(DependencyStatus v);
const char* ToString(PermissionStatus v);
const char* ToString(UpdateAvailability v);
const char* ToString(AppUpdateType v);
const char* ToString(AppUpdateStatus v);
const char* ToString(UpdateOutcome v);
const char* ToString(AppUpdateErrorCode v);
const char* ToString(ReviewErrorCode v);
bool Parse(std::string_view s, AdFormat& out);
bool Parse(std::string_view s, AdNetworkSdk& out);
bool Parse(std::string_view s, AdErrorCode& out);
bool Parse(std::string_view s, Reachability& out);
bool Parse(std::string_view s, ConsentChoice& out);
bool Parse(std::string_view s, DependencyStatus& out);
bool Parse(std::string_view s, PermissionStatus& out);
bool Parse(std::string_view s, UpdateAvailability& out);
bool Parse(std::string_view s, UpdateOutcome& out);
bool Parse(std::string_view s, AppUpdateErrorCode& out);
bool Parse(std::string_view s, ReviewErrorCode& out);

// The format label the mediation SDK puts in its ad info: "INTER", "REWARDED", "BANNER", "MREC",
// "APPOPEN".
const char* FormatLabel(AdFormat v);

}  // namespace vl
