// Consent, analytics, attribution, notifications, update, review, store link and connectivity.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "SdkTestSupport.h"
#include "engine/core/Application.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/AppReview.h"
#include "engine/sdk/AppUpdate.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/Connectivity.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/StorePage.h"
#include "tests/support/CaseName.h"

namespace vl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// ---- consent ----

struct ConsentCase {
    const char* name;
    bool formRequired;
    ConsentChoice choice;
    bool updateFails;
    // Kept apart from status because the two can disagree: a declined form ends as Obtained and
    // still allows no ads.
    bool canRequestAds;
    ConsentStatus status;
    // The callbacks in the order they must arrive. The list needs at least one entry, since the
    // test reads its front and back.
    std::vector<std::string> order;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a parameter,
// so it has to stay in the namespace of ConsentCase. Without it a failing case would be reported
// as the raw bytes of the struct.
void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name << ": form " << (c.formRequired ? "required" : "not required") << ", choice "
        << ToString(c.choice) << (c.updateFails ? ", update fails" : "") << "; status " << ToString(c.status)
        << (c.canRequestAds ? ", can request ads;" : ", no ads;");
    for (const std::string& step : c.order) *os << " " << step;
}
// Joins the SDK fixture with the case data. The leading colons matter: inside vl::testing a plain
// testing would name the project's own namespace instead of GoogleTest's.
class ConsentFlow : public SdkTest, public ::testing::WithParamInterface<ConsentCase> {};

// The form is requested from inside the update's callback, which makes both the order and the
// frame gap observable. Traced for the declined case: update:ok, then form:done in a later frame,
// then status Obtained with no ads.
TEST_P(ConsentFlow, UpdateThenFormAnswerOnceEachInOrder) {
    const ConsentCase& c = GetParam();
    // A reference into the live script, not a copy, so the assignments below take effect directly.
    // They come before Update so that the whole flow runs under this case's settings.
    ConsentScenario& s = Sdk::Script().consent;
    s.formRequired = c.formRequired;
    s.choice = c.choice;
    if (c.updateFails) s.updateErrorCode = 3;

    // The boot sequence: update, then the form if required, whatever the update said.
    Sdk::Consent().Update({}, [this](const FormError* e) {
        // A null error pointer means success, here and in the form's callback.
        Saw(e ? "update:error" : "update:ok");
        Sdk::Consent().LoadAndShowConsentFormIfRequired(
            [this](const FormError* f) { Saw(f ? "form:error" : "form:done"); });
    });
    // Nothing may answer inside the Update call itself; callbacks come from a later frame.
    EXPECT_TRUE(seen.empty());
    Run(5.0);
    // Comparing the whole list also catches a callback that comes twice or not at all.
    EXPECT_EQ(SeenNames(), c.order) << c.name;
    EXPECT_GT(FrameOf(c.order.back()), FrameOf(c.order.front()))
        << "the form answers in a later frame than the update";
    EXPECT_EQ(Sdk::Consent().CanRequestAds(), c.canRequestAds) << c.name;
    EXPECT_EQ(Sdk::Consent().consentStatus(), c.status) << c.name;
}

// Dismissing differs from declining: it leaves the status at Required, while a decline counts as
// an answer and gives Obtained. In the update error case the form still reports form:done, but the
// status stays Unknown and ads stay off although the scripted choice is Accept.
INSTANTIATE_TEST_SUITE_P(Answers, ConsentFlow,
                         ::testing::Values(ConsentCase{"not required",
                                                       false,
                                                       ConsentChoice::Accept,
                                                       false,
                                                       true,
                                                       ConsentStatus::NotRequired,
                                                       {"update:ok", "form:done"}},
                                           ConsentCase{"accepted",
                                                       true,
                                                       ConsentChoice::Accept,
                                                       false,
                                                       true,
                                                       ConsentStatus::Obtained,
                                                       {"update:ok", "form:done"}},
                                           ConsentCase{"declined",
                                                       true,
                                                       ConsentChoice::Decline,
                                                       false,
                                                       false,
                                                       ConsentStatus::Obtained,
                                                       {"update:ok", "form:done"}},
                                           ConsentCase{"dismissed",
                                                       true,
                                                       ConsentChoice::Dismiss,
                                                       false,
                                                       false,
                                                       ConsentStatus::Required,
                                                       {"update:ok", "form:done"}},
                                           ConsentCase{"update error",
                                                       true,
                                                       ConsentChoice::Accept,
                                                       true,
                                                       false,
                                                       ConsentStatus::Unknown,
                                                       {"update:error", "form:done"}}),
                         vl::test::CaseName{});

// With the latency set to kSdkNever the form's callback has to stay silent however long the frames
// run, and ads stay blocked meanwhile. Boot code that waits for this callback alone would wait
// forever.
TEST_F(SdkTest, ConsentFormThatNeverClosesNeverAnswers) {
    Sdk::Script().consent.formRequired = true;
    Sdk::Script().consent.formLatency = kSdkNever;
    Sdk::Consent().Update({}, [this](const FormError*) {
        Sdk::Consent().LoadAndShowConsentFormIfRequired([this](const FormError*) { Saw("form"); });
    });
    Run(300);
    EXPECT_EQ(Count("form"), 0);
    EXPECT_FALSE(Sdk::Consent().CanRequestAds());
}

// ---- analytics and the event file ----

TEST_F(SdkTest, AnalyticsEventsGoToTheLogTheRecordAndTheEventFile) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one file.
    const auto path =
        std::filesystem::temp_directory_path() / ("vl_sdk_events_" + std::to_string(::getpid()) + ".jsonl");
    std::string error;
    ASSERT_TRUE(OpenEventLog(path.string(), error)) << error;
    Sdk::Analytics().LogEvent("inters_show", {{"source", "GameWin"}, {"value", 0.25}, {"count", 3}});
    Sdk::Analytics().LogEvent("loading_start");
    Sdk::WriteEvent("scene", "scene_loaded", {{"name", std::string("Lobby")}, {"index", std::int64_t{1}}});
    // Closed before the file is read back, so that the lines are complete on disk.
    CloseEventLog();

    // The log form puts text values in quotes and leaves numbers bare, in the order the parameters
    // were passed.
    EXPECT_TRUE(log.Contains("[analytics] inters_show source=\"GameWin\" value=0.25 count=3"));
    // Filtering by kind leaves out the scene event, so two of the three events sent above are
    // expected here, while the file below holds all three.
    const auto events = Sdk::EventsOfKind("analytics");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].fields.size(), 3u);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 3u);
    // Matches part of the line, which leaves room for other fields around it. What is fixed is the
    // order of kind, name and params, and that 0.25 and 3 are written as JSON numbers and not as
    // text.
    EXPECT_THAT(
        lines[0],
        HasSubstr("\"kind\":\"analytics\",\"name\":\"inters_show\",\"params\":{\"source\":\"GameWin\","
                  "\"value\":0.25,\"count\":3}"));
    // An event without parameters still carries an empty params object, so a reader of the file
    // can rely on the key being there.
    EXPECT_THAT(lines[1], HasSubstr("\"name\":\"loading_start\",\"params\":{}"));
    EXPECT_THAT(lines[2], HasSubstr("\"kind\":\"scene\""));
}

// Opening reports failure through its return value and puts the path into the message, so a
// mistyped location can be found from the error alone.
TEST_F(SdkTest, EventFileThatCannotBeOpenedIsAnError) {
    std::string error;
    EXPECT_FALSE(OpenEventLog("/nonexistent-dir/events.jsonl", error));
    EXPECT_THAT(error, HasSubstr("/nonexistent-dir/events.jsonl"));
}

// ---- attribution ----

TEST_F(SdkTest, KeyFingerprintIsAShortSha256Prefix) {
    // A fingerprint is the prefix sha256: and the first eight hex digits of the digest. The inputs
    // are picked by length to reach different padding paths of the hash, which works on blocks of
    // 64 bytes.
    EXPECT_EQ(KeyFingerprint("abc"), "sha256:ba7816bf");
    // 1000 bytes make 15 full blocks (960 bytes) and a rest of 40. With the marker byte and the
    // 8-byte length that is 49, so the padding fits into one last block.
    EXPECT_EQ(KeyFingerprint(std::string(1000, 'a')), "sha256:41edece4");
    // 56 bytes plus the marker byte and the 8-byte length make 65, one more than a block holds, so
    // the padding spills into a second block.
    EXPECT_EQ(KeyFingerprint("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "sha256:248d6a61");  // two tail blocks
    // Exactly one full block: the padding then needs a block of its own with no message bytes in
    // it.
    EXPECT_EQ(KeyFingerprint(std::string(64, 'a')), "sha256:ffe054fe");
    EXPECT_EQ(KeyFingerprint(""), "none");
}

// The environment belongs to the whole process. The variable is cleared first so that a value from
// the developer's shell can't change the result, and cleared last so that later tests don't
// inherit it.
TEST_F(SdkTest, AttributionKeyComesFromTheEnvironmentElseThePlaceholder) {
    ::unsetenv("VAULTLINE_ATTRIBUTION_KEY");
    EXPECT_EQ(ResolveAttributionKey("placeholderKey00000000"), "placeholderKey00000000");
    ::setenv("VAULTLINE_ATTRIBUTION_KEY", "", 1);
    EXPECT_EQ(ResolveAttributionKey("placeholderKey00000000"), "placeholderKey00000000");
    ::setenv("VAULTLINE_ATTRIBUTION_KEY", "EnvKey1234567890abcdef", 1);
    // A filled variable wins over the key passed in as the argument.
    EXPECT_EQ(ResolveAttributionKey("placeholderKey00000000"), "EnvKey1234567890abcdef");
    ::unsetenv("VAULTLINE_ATTRIBUTION_KEY");
}

// Runs a full attribution session with a well-formed key, then searches every place where text
// could surface: the event file, the recorded calls, the log lines and the recorded events. A new
// output channel in the SDK needs its own check here.
TEST_F(SdkTest, TheAttributionKeyIsNeverRecordedLoggedOrWritten) {
    // 22 letters and digits, the form that the warning checked at the end asks for.
    const std::string key = "Zq8XsecretKey123456789";
    const auto path =
        std::filesystem::temp_directory_path() / ("vl_sdk_secret_" + std::to_string(::getpid()) + ".jsonl");
    std::string error;
    ASSERT_TRUE(OpenEventLog(path.string(), error)) << error;

    IAttribution& a = Sdk::Attribution();
    a.InitSdk(key, "");
    a.SendEvent("af_early", {});  // before the start: dropped
    a.StartSdk([this] { Saw("started"); });
    // Starting is asynchronous: the SDK counts as initialized only after frames have run, together
    // with the callback.
    EXPECT_FALSE(a.IsInitialized());
    Run(1.0);
    EXPECT_TRUE(a.IsInitialized());
    EXPECT_EQ(Count("started"), 1);
    a.SendEvent("af_inters_displayed", {});
    a.LogAdRevenue({"Brightwave", 3, "USD", 0.0015}, {});
    // A wrong key is warned about by fingerprint, not in the clear.
    Sdk::Attribution().InitSdk("short" + key.substr(0, 3), "");
    // The file has to be closed before it is read, and after the last call that could write the
    // key, so the search covers the whole session.
    CloseEventLog();

    std::ifstream in(path);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // Shows that events were really written. Without this, an empty file would pass the leak check
    // below.
    EXPECT_THAT(file, HasSubstr("af_inters_displayed"));
    EXPECT_THAT(file, HasSubstr("\"name\":\"ad_revenue\""));
    // An event sent before the start is discarded, not queued: it doesn't turn up even after the
    // start has completed.
    EXPECT_THAT(file, ::testing::Not(HasSubstr("af_early")));

    // Looks for the first eight characters as well as the whole key, so a shortened key in the
    // output also counts as a leak. The malformed key above shares just three characters with the
    // real one and therefore can't trigger it.
    auto leaks = [&](const std::string& text) {
        return text.find(key) != std::string::npos || text.find(key.substr(0, 8)) != std::string::npos;
    };
    EXPECT_FALSE(leaks(file));
    // The counterpart to the leak checks: at least one recorded call must identify the key by its
    // fingerprint, so the loop can't pass merely because the key goes unmentioned.
    bool sawFingerprint = false;
    for (const auto& c : Sdk::Calls()) {
        EXPECT_FALSE(leaks(c.detail)) << c.name << " " << c.detail;
        sawFingerprint |= c.detail.find(KeyFingerprint(key)) != std::string::npos;
    }
    EXPECT_TRUE(sawFingerprint);
    for (const auto& line : log.lines()) EXPECT_FALSE(leaks(line.message)) << line.message;
    for (const auto& e : Sdk::Events()) {
        for (const auto& f : e.fields) {
            // Fields are variants; get_if gives null for those that hold no text, and they are
            // skipped.
            if (auto* s = std::get_if<std::string>(&f.value)) {
                EXPECT_FALSE(leaks(*s));
            }
        }
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not 22 letters and digits"));
}

// The start is refused, not delayed: an error is logged and the callback stays away however many
// frames run. Code that waits for the callback must allow for that.
TEST_F(SdkTest, AttributionWithoutAKeyNeverStarts) {
    Sdk::Attribution().InitSdk("", "");
    Sdk::Attribution().StartSdk([this] { Saw("started"); });
    Run(10);
    EXPECT_FALSE(Sdk::Attribution().IsInitialized());
    EXPECT_EQ(Count("started"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without a developer key"));
}

// ---- notifications ----

TEST_F(SdkTest, PermissionStaysPendingForFramesThenTheAnswerComes) {
    Sdk::Script().notifications.permissionLatency = 0.5;
    // The request is an object to poll. Its status changes while frames run, without a callback.
    auto request = Sdk::Notifications().RequestPermission();
    EXPECT_EQ(request->status(), PermissionStatus::RequestPending);
    Run(0.4);
    EXPECT_EQ(request->status(), PermissionStatus::RequestPending);
    // 0.4 and 0.1 add up to the scripted latency of 0.5, so the answer must arrive in exactly this
    // stretch.
    Run(0.1);
    EXPECT_EQ(request->status(), PermissionStatus::Allowed);

    // Asking again gets the stored answer in the next frame, without the latency.
    auto again = Sdk::Notifications().RequestPermission();
    EXPECT_EQ(again->status(), PermissionStatus::RequestPending);
    Step();
    EXPECT_EQ(again->status(), PermissionStatus::Allowed);
}

// Posting has two conditions, permission and a registered channel, and the test lifts them one at
// a time to show that each alone is not enough. A refused post returns -1.
TEST_F(SdkTest, ChannelsRegisterAgainAsAnUpdateAndPostingNeedsPermissionAndAChannel) {
    INotifications& n = Sdk::Notifications();
    Notification note{"Come back", "Your wings are waiting", "icon_notification_small",
                      "icon_notification_large", DateTime::FromYmd(2030, 1, 1)};
    EXPECT_EQ(n.SendNotification(note, "general"), -1) << "no permission yet";
    // The returned request is dropped on purpose of brevity; the service keeps the answer itself,
    // as the successful post further down shows.
    n.RequestPermission();
    Run(1.0);
    NotificationChannel general;
    general.id = "general";
    general.name = "General";
    general.description = "General notifications";
    n.RegisterChannel(general);
    general.description = "General notifications, again";
    // The id decides identity: a second registration under the same id replaces the description
    // and adds no second entry.
    n.RegisterChannel(general);
    ASSERT_EQ(n.Channels().size(), 1u);
    EXPECT_EQ(n.Channels()[0].description, "General notifications, again");
    EXPECT_EQ(n.Channels()[0].importance, Importance::Default);
    // Permission is granted by now, so the missing channel is the reason for this refusal, and the
    // log names it.
    EXPECT_EQ(n.SendNotification(note, "daily_reward"), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"daily_reward\" is not registered"));
    // The first accepted post gets id 1; the two refused ones before it used up no number.
    EXPECT_EQ(n.SendNotification(note, "general"), 1);
    EXPECT_EQ(n.Scheduled().size(), 1u);
    n.CancelAllNotifications();
    EXPECT_TRUE(n.Scheduled().empty());
}

// A refusal arrives the same way as a grant, as a final status after the latency, so callers must
// check for Allowed and not merely for the end of RequestPending.
TEST_F(SdkTest, DeniedPermissionIsTheAnswer) {
    Sdk::Script().notifications.permission = PermissionStatus::Denied;
    auto request = Sdk::Notifications().RequestPermission();
    Run(1.0);
    EXPECT_EQ(request->status(), PermissionStatus::Denied);
}

// ---- in-app update ----

struct UpdateCase {
    const char* name;
    UpdateAvailability availability;
    // Scripts the info request. With anything but NoError the test ends there, and the remaining
    // fields of the case are not checked.
    AppUpdateErrorCode infoError;
    // What the script makes of the update once it starts; it has no effect when no update is
    // available.
    UpdateOutcome outcome;
    AppUpdateType type;
    AppUpdateStatus finalStatus;
    AppUpdateErrorCode finalError;
};
void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.name << ": " << ToString(c.availability) << ", info " << ToString(c.infoError) << ", "
        << ToString(c.type) << " update " << ToString(c.outcome) << " ends " << ToString(c.finalStatus)
        << " / " << ToString(c.finalError);
}
class InAppUpdate : public SdkTest, public ::testing::WithParamInterface<UpdateCase> {};

// Two asynchronous steps in a row: the info request must finish before its result can be handed to
// StartUpdate. The update is given a latency of 1.0 and checked at 0.6 and again at 1.1, on either
// side of its end.
TEST_P(InAppUpdate, InfoThenUpdateEndAsScripted) {
    const UpdateCase& c = GetParam();
    UpdateScenario& u = Sdk::Script().update;
    u.availability = c.availability;
    u.priority = 4;
    u.infoError = c.infoError;
    u.outcome = c.outcome;
    u.updateLatency = 1.0;
    auto info = Sdk::Update().GetAppUpdateInfo();
    int completed = 0;
    // Counts the event separately from IsDone, so that a completion raised twice would show.
    Connection on = info->Completed.Subscribe([&] { ++completed; });
    EXPECT_FALSE(info->IsDone());
    Run(1.0);
    ASSERT_TRUE(info->IsDone());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(info->Error(), c.infoError);
    // A failed request has no result to start an update from, so the info error case stops here.
    if (c.infoError != AppUpdateErrorCode::NoError) return;
    EXPECT_EQ(info->Result().updatePriority, 4);

    auto request = Sdk::Update().StartUpdate(info->Result(), {c.type, true});
    EXPECT_FALSE(request->IsDone());
    Run(0.6);
    // An update that isn't allowed may fail before the latency has passed, so the check for still
    // being in progress leaves that case out.
    if (c.finalStatus != AppUpdateStatus::Failed ||
        c.finalError != AppUpdateErrorCode::ErrorUpdateNotAllowed) {
        EXPECT_FALSE(request->IsDone());
    }
    Run(0.5);
    EXPECT_TRUE(request->IsDone()) << c.name;
    EXPECT_EQ(request->status(), c.finalStatus) << c.name;
    EXPECT_EQ(request->Error(), c.finalError) << c.name;
}

// An immediate update ends as Installed, a flexible one as Downloaded. In the none available case
// the scripted outcome is Completed, yet the update ends as Failed with ErrorUpdateNotAllowed,
// because availability decides first.
INSTANTIATE_TEST_SUITE_P(
    Cases, InAppUpdate,
    ::testing::Values(
        UpdateCase{"immediate", UpdateAvailability::UpdateAvailable, AppUpdateErrorCode::NoError,
                   UpdateOutcome::Completed, AppUpdateType::Immediate, AppUpdateStatus::Installed,
                   AppUpdateErrorCode::NoError},
        UpdateCase{"flexible", UpdateAvailability::UpdateAvailable, AppUpdateErrorCode::NoError,
                   UpdateOutcome::Completed, AppUpdateType::Flexible, AppUpdateStatus::Downloaded,
                   AppUpdateErrorCode::NoError},
        UpdateCase{"canceled", UpdateAvailability::UpdateAvailable, AppUpdateErrorCode::NoError,
                   UpdateOutcome::Canceled, AppUpdateType::Immediate, AppUpdateStatus::Canceled,
                   AppUpdateErrorCode::ErrorUserCanceled},
        UpdateCase{"none available", UpdateAvailability::UpdateNotAvailable, AppUpdateErrorCode::NoError,
                   UpdateOutcome::Completed, AppUpdateType::Flexible, AppUpdateStatus::Failed,
                   AppUpdateErrorCode::ErrorUpdateNotAllowed},
        UpdateCase{"info error", UpdateAvailability::UpdateAvailable,
                   AppUpdateErrorCode::ErrorApiNotAvailable, UpdateOutcome::Completed,
                   AppUpdateType::Flexible, AppUpdateStatus::Unknown, AppUpdateErrorCode::NoError}),
    vl::test::CaseName{});

// ---- in-app review ----

TEST_F(SdkTest, ReviewInfoServesOneFlow) {
    auto info = Sdk::Review().RequestReviewFlow();
    Run(1.0);
    ASSERT_TRUE(info->IsDone());
    ASSERT_EQ(info->Error(), ReviewErrorCode::NoError);
    auto flow = Sdk::Review().LaunchReviewFlow(info->Result());
    Run(0.5);
    EXPECT_FALSE(flow->IsDone()) << "the player is still in the flow";
    Run(1.0);
    EXPECT_TRUE(flow->IsDone());
    EXPECT_EQ(flow->Error(), ReviewErrorCode::NoError);

    auto again = Sdk::Review().LaunchReviewFlow(info->Result());
    Step();
    EXPECT_EQ(again->Error(), ReviewErrorCode::ErrorInvalidRequest);
}

TEST_F(SdkTest, ReviewRequestCanFailOrNeverAnswer) {
    Sdk::Script().review.requestError = ReviewErrorCode::ErrorPlayStoreNotFound;
    // This request is made before the latency changes to kSdkNever and still completes, so a
    // request keeps the latency that was set when it was made.
    auto failed = Sdk::Review().RequestReviewFlow();
    Sdk::Script().review.requestLatency = kSdkNever;
    auto never = Sdk::Review().RequestReviewFlow();
    Run(60);
    EXPECT_TRUE(failed->IsDone());
    EXPECT_EQ(failed->Error(), ReviewErrorCode::ErrorPlayStoreNotFound);
    EXPECT_FALSE(never->IsDone());
}

// ---- store page and connectivity ----

TEST_F(SdkTest, OpeningTheStorePageSendsTheAppAwayAndBack) {
    // The script brings the app back after this delay; the resume doesn't need any call from the
    // test.
    Sdk::Script().device.storeReturnAfter = 2.0;
    // The listener captures the test object, so it has to be removed before the test ends.
    int listener = Application::AddPauseListener([this](bool paused) { Saw(paused ? "paused" : "resumed"); });
    const std::string url = "market://details?id=" + Sdk::Store().ApplicationIdentifier();
    Sdk::Store().OpenURL(url);
    // OpenURL returns before the pause is reported; the listener hears of it while frames run.
    EXPECT_TRUE(seen.empty());
    Run(3.0);
    Application::RemoveListener(listener);
    EXPECT_THAT(SeenNames(), ElementsAre("paused", "resumed"));
    // An exact count, tied to the return delay of 2.0 and to the frame length that Run uses.
    // Changing either one changes this number.
    EXPECT_EQ(FrameOf("resumed") - FrameOf("paused"), 19);
    EXPECT_THAT(Sdk::Store().OpenedUrls(), ElementsAre("market://details?id=com.vaultline.game"));
    // The pause state is shared by the whole process, so it is put back for the tests that follow.
    Application::SetPaused(false);
}

TEST_F(SdkTest, ReachabilityFollowsTheScenarioTimeline) {
    // A copy this time: editing it changes nothing until ApplyScenario hands it over, and the same
    // copy can be altered and applied again below.
    SdkScenario s = Sdk::Script();
    // Times count from the moment the scenario is applied, so the first stretch of 1.0 ends on the
    // loss of the network and the second on the carrier network.
    s.device.changes = {{1.0, Reachability::NotReachable},
                        {2.0, Reachability::ReachableViaCarrierDataNetwork}};
    Sdk::ApplyScenario(s);
    Time::set_timeScale(0.f);  // real time, like every SDK latency
    EXPECT_TRUE(Sdk::Connectivity().IsReachable());
    Run(1.0);
    EXPECT_FALSE(Sdk::Connectivity().IsReachable());
    Run(1.0);
    EXPECT_EQ(Sdk::Connectivity().internetReachability(), Reachability::ReachableViaCarrierDataNetwork);
    // A direct change takes effect at once, without waiting for a frame.
    Sdk::SetReachability(Reachability::NotReachable);
    EXPECT_FALSE(Sdk::Connectivity().IsReachable());

    // A scenario applied later replaces the timeline still running.
    s.device.reachability = Reachability::NotReachable;
    s.device.changes = {{1.0, Reachability::ReachableViaLocalAreaNetwork}};
    // Applied twice in a row, first with a change to the local network at 1.0 and then with an
    // empty timeline. If the first timeline survived, the device would be reachable again within
    // the 3.0 that follow.
    Sdk::ApplyScenario(s);
    s.device.changes.clear();
    Sdk::ApplyScenario(s);
    Run(3.0);
    EXPECT_FALSE(Sdk::Connectivity().IsReachable());
}

// The pending callback captures the test object, so Reset must drop it and not let it fire later.
// The record of calls is emptied as well, which keeps one test's calls out of the next.
TEST_F(SdkTest, ResetDropsCallbacksStillOnTheirWay) {
    Sdk::Consent().Update({}, [this](const FormError*) { Saw("update"); });
    Sdk::Reset();
    Run(5.0);
    EXPECT_EQ(Count("update"), 0);
    EXPECT_TRUE(Sdk::Calls().empty());
}

}  // namespace
}  // namespace vl::testing
