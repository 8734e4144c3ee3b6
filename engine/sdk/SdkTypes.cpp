/*
 * Converts the simulated SDKs' enums to text and, for those with a Parse overload, back again.
 * Each enum has one constexpr name table in which a name's index is the enumerator's numeric
 * value. The ToString overloads pick a table and hand it to NameOf, and the Parse overloads hand
 * the same tables to FromName, so a name that ToString gives for a table entry parses back to the
 * same value. The tables are constant and nothing else is shared, so calls can come in any order.
 */
#include "engine/sdk/SdkTypes.h"

#include <array>
#include <cstddef>

#include "engine/sdk/SdkScenario.h"

namespace vl {
namespace {

// The result points at a string literal, so it lives as long as the program and the caller must
// not free it.
template <class E, std::size_t N>
const char* NameOf(const std::array<const char*, N>& names, E v) {
    // A negative enum value wraps to a huge index here, so the single upper-bound test below
    // catches it as well.
    const auto i = static_cast<std::size_t>(v);
    // No table holds "?", so the text given for an out-of-range value does not parse back.
    return i < N ? names[i] : "?";
}

// A linear search for an exact, case-sensitive match: with kShowResults, "failed" matches at index
// 1 and gives ShowResult::Failed, while "Failed" matches nothing.
template <class E, std::size_t N>
bool FromName(const std::array<const char*, N>& names, std::string_view s, E& out) {
    for (std::size_t i = 0; i < N; ++i) {
        // Compares contents, not pointers, and `s` need not be null-terminated. Every table entry
        // must be a real string: an array size larger than its list of names would leave null
        // pointers here.
        if (s == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    // `out` has not been touched at this point, so a caller's preset default survives an unknown
    // or empty name.
    return false;
}

// Reordering or inserting names in any of these tables changes which enumerator each one stands
// for, so a table and its enum must be edited together.
constexpr std::array<const char*, 5> kFormats{"interstitial", "rewarded", "banner", "mrec", "app_open"};
constexpr std::array<const char*, 5> kLabels{"INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"};
constexpr std::array<const char*, 2> kSdks{"mediation", "second_network"};
// The order is not simply left to right: Centered is 3, ahead of CenterLeft at 4.
constexpr std::array<const char*, 9> kPositions{"TopLeft",    "TopCenter",    "TopRight",
                                                "Centered",   "CenterLeft",   "CenterRight",
                                                "BottomLeft", "BottomCenter", "BottomRight"};
constexpr std::array<const char*, 11> kAdErrors{
    "Unspecified",          "NoFill",         "AdLoadFailed",  "AdDisplayFailed",
    "NetworkError",         "NetworkTimeout", "NoNetwork",     "FullscreenAdAlreadyShowing",
    "FullscreenAdNotReady", "InvalidAdUnit",  "NotInitialized"};
constexpr std::array<const char*, 3> kReach{"NotReachable", "ReachableViaCarrierDataNetwork",
                                            "ReachableViaLocalAreaNetwork"};
constexpr std::array<const char*, 4> kConsentStatus{"Unknown", "NotRequired", "Required", "Obtained"};
constexpr std::array<const char*, 3> kChoices{"Accept", "Decline", "Dismiss"};
constexpr std::array<const char*, 8> kDeps{
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
    "UnavailableUpdating", "UnavailableOther"};
constexpr std::array<const char*, 4> kPermission{"NotRequested", "RequestPending", "Allowed", "Denied"};
constexpr std::array<const char*, 4> kAvailability{"Unknown", "UpdateNotAvailable", "UpdateAvailable",
                                                   "DeveloperTriggeredUpdateInProgress"};
constexpr std::array<const char*, 2> kUpdateType{"Flexible", "Immediate"};
constexpr std::array<const char*, 8> kUpdateStatus{"Unknown",    "Pending",   "Downloading", "Downloaded",
                                                   "Installing", "Installed", "Failed",      "Canceled"};
constexpr std::array<const char*, 3> kOutcome{"Completed", "Canceled", "Failed"};
constexpr std::array<const char*, 13> kUpdateErrors{"NoError",
                                                    "ErrorUnknown",
                                                    "ErrorApiNotAvailable",
                                                    "ErrorInvalidRequest",
                                                    "ErrorUpdateUnavailable",
                                                    "ErrorUpdateNotAllowed",
                                                    "ErrorDownloadNotPresent",
                                                    "ErrorUpdateInProgress",
                                                    "ErrorInternalError",
                                                    "ErrorUserCanceled",
                                                    "ErrorUpdateFailed",
                                                    "ErrorPlayStoreNotFound",
                                                    "ErrorAppNotOwned"};
// Not interchangeable with kUpdateErrors although names recur: ErrorPlayStoreNotFound is 4 here
// and 11 there.
constexpr std::array<const char*, 6> kReviewErrors{"NoError",
                                                   "ErrorUnknown",
                                                   "ErrorApiNotAvailable",
                                                   "ErrorInvalidRequest",
                                                   "ErrorPlayStoreNotFound",
                                                   "ErrorInternalError"};
constexpr std::array<const char*, 2> kShowResults{"displayed", "failed"};
// Follows RewardTiming's order: None is 0, BeforeClose 1 and AfterClose 2, which gives "after".
constexpr std::array<const char*, 3> kRewardTimings{"none", "before", "after"};

}  // namespace

const char* ToString(AdFormat v) { return NameOf(kFormats, v); }
const char* ToString(AdNetworkSdk v) { return NameOf(kSdks, v); }
const char* ToString(AdViewPosition v) { return NameOf(kPositions, v); }
const char* ToString(AdErrorCode v) { return NameOf(kAdErrors, v); }
const char* ToString(Reachability v) { return NameOf(kReach, v); }
const char* ToString(ConsentStatus v) { return NameOf(kConsentStatus, v); }
const char* ToString(ConsentChoice v) { return NameOf(kChoices, v); }
const char* ToString(DependencyStatus v) { return NameOf(kDeps, v); }
const char* ToString(PermissionStatus v) { return NameOf(kPermission, v); }
const char* ToString(UpdateAvailability v) { return NameOf(kAvailability, v); }
const char* ToString(AppUpdateType v) { return NameOf(kUpdateType, v); }
const char* ToString(AppUpdateStatus v) { return NameOf(kUpdateStatus, v); }
const char* ToString(UpdateOutcome v) { return NameOf(kOutcome, v); }
const char* ToString(AppUpdateErrorCode v) { return NameOf(kUpdateErrors, v); }
const char* ToString(ReviewErrorCode v) { return NameOf(kReviewErrors, v); }
const char* ToString(ShowResult v) { return NameOf(kShowResults, v); }
const char* ToString(RewardTiming v) { return NameOf(kRewardTimings, v); }
// Output only: Parse for AdFormat reads kFormats, so it accepts "app_open" but rejects the label
// "APPOPEN".
const char* FormatLabel(AdFormat v) { return NameOf(kLabels, v); }

// The type of `out` selects the overload and with it the table, so the same text can differ in
// meaning: "Failed" is a valid UpdateOutcome but not a valid ShowResult.
bool Parse(std::string_view s, AdFormat& out) { return FromName(kFormats, s, out); }
bool Parse(std::string_view s, AdNetworkSdk& out) { return FromName(kSdks, s, out); }
bool Parse(std::string_view s, AdErrorCode& out) { return FromName(kAdErrors, s, out); }
bool Parse(std::string_view s, Reachability& out) { return FromName(kReach, s, out); }
bool Parse(std::string_view s, ConsentChoice& out) { return FromName(kChoices, s, out); }
bool Parse(std::string_view s, DependencyStatus& out) { return FromName(kDeps, s, out); }
bool Parse(std::string_view s, PermissionStatus& out) { return FromName(kPermission, s, out); }
bool Parse(std::string_view s, UpdateAvailability& out) { return FromName(kAvailability, s, out); }
bool Parse(std::string_view s, UpdateOutcome& out) { return FromName(kOutcome, s, out); }
bool Parse(std::string_view s, AppUpdateErrorCode& out) { return FromName(kUpdateErrors, s, out); }
bool Parse(std::string_view s, ReviewErrorCode& out) { return FromName(kReviewErrors, s, out); }
bool Parse(std::string_view s, ShowResult& out) { return FromName(kShowResults, s, out); }
bool Parse(std::string_view s, RewardTiming& out) { return FromName(kRewardTimings, s, out); }

}  // namespace vl
