// The platform services: the in-app update check, the notification channels, the in-app review and the
// store visit for rating, and the connectivity watch with its popup.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AppUpdate.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkScenario.h"
#include "engine/sdk/StorePage.h"
#include "engine/ui/Button.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/ports/INotificationManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/services/ads/ResumeManager.h"
#include "game/services/platform/InAppReviewService.h"
#include "game/services/platform/InAppUpdateService.h"
#include "game/services/platform/InternetChecker.h"
#include "game/services/platform/NotificationManager.h"
#include "tests/game/services/AdsTest.h"
#include "tests/support/CaseName.h"

namespace services_test {
namespace {

using MainGame::Controllers::GameManager;
using MainGame::Scripts::GameService::Preference::GamePreference;
using MainGame::Services::AdsService::ResumeManager;
using MainGame::Services::Connectivity::InternetChecker;
using MainGame::Services::Interfaces::IAppReviewService;
using MainGame::Services::Interfaces::INotificationManager;
using MainGame::Services::Notification::NotificationManager;
using MainGame::Services::Review::InAppReviewService;
using MainGame::Services::Update::InAppUpdateService;

// The detail of the first call of that SDK operation, or "none".
std::string CallDetail(const char* sdk, const char* name) {
    for (const vl::SdkCall& call : vl::Sdk::Calls())
        if (call.kind == vl::SdkCallKind::Call && call.sdk == sdk && call.name == name) return call.detail;
    return "none";
}
int CallFrame(const char* sdk, const char* name) {
    for (const vl::SdkCall& call : vl::Sdk::Calls())
        if (call.kind == vl::SdkCallKind::Call && call.sdk == sdk && call.name == name) return call.frame;
    return -1;
}

// ---- update ----

struct UpdateCase {
    const char* name;
    const char* scenario;  // "" for the bundled one (no update available)
    vl::RuntimePlatform platform;
    const char* startUpdate;  // the StartUpdate call's detail, or "none"
};
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class Update : public AdsTest, public ::testing::WithParamInterface<UpdateCase> {
protected:
    void TearDown() override {
        vl::Application::SetPlatform(vl::RuntimePlatform::Android);
        AdsTest::TearDown();
    }
    static InAppUpdateService* Place() {
        return vl::GameObject::Create("InAppUpdateService")->AddComponent<InAppUpdateService>();
    }
};

TEST_P(Update, PriorityAboveThreeIsImmediateElseFlexibleOnAndroidOnly) {
    if (*GetParam().scenario) Scenario(GetParam().scenario);
    vl::Application::SetPlatform(GetParam().platform);
    InAppUpdateService* update = Place();
    RunFor(0.5f);
    EXPECT_EQ(CallDetail("update", "StartUpdate"), GetParam().startUpdate);
    EXPECT_EQ(vl::Sdk::CountCalls("update", "StartUpdate"), *GetParam().startUpdate == 'n' ? 0 : 1);
    if (GetParam().platform != vl::RuntimePlatform::Android) {
        EXPECT_EQ(vl::Sdk::CountCalls("update", "GetAppUpdateInfo"), 0);
    }
    if (update->updateRequest()) {
        RunFor(2.f);
        EXPECT_TRUE(update->updateRequest()->IsDone());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Update,
    ::testing::Values(UpdateCase{"priority4_immediate", "update_immediate.json", vl::RuntimePlatform::Android,
                                 "type=Immediate allowAssetPackDeletion=true"},
                      UpdateCase{"priority3_flexible", "update_flexible.json", vl::RuntimePlatform::Android,
                                 "type=Flexible allowAssetPackDeletion=true"},
                      UpdateCase{"not_available", "", vl::RuntimePlatform::Android, "none"},
                      UpdateCase{"not_android", "update_immediate.json", vl::RuntimePlatform::LinuxPlayer,
                                 "none"}),
    vl::test::CaseName{});

TEST_F(Update, AFlexibleUpdateIsAwaitedToItsDownloadWithNoInstallStep) {
    Scenario("update_flexible.json");
    InAppUpdateService* update = Place();
    RunFor(0.5f);
    ASSERT_TRUE(update->updateRequest());
    EXPECT_FALSE(update->updateRequest()->IsDone());
    RunFor(2.f);
    EXPECT_EQ(update->updateRequest()->status(), vl::AppUpdateStatus::Downloaded);
}

TEST_F(Update, AnInfoErrorIsOneErrorLineWithTheCodeAndNoUpdate) {
    Scenario("update_error.json");
    vl::LogCapture log;
    Place();
    RunFor(1.f);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "Check update error ErrorApiNotAvailable"));
    EXPECT_EQ(log.Count("Check update error"), 1);
    EXPECT_EQ(vl::Sdk::CountCalls("update", "StartUpdate"), 0);
}

// ---- notifications ----

class Host final : public vl::Component {};

class Notifications : public AdsTest {
protected:
    // Remote values active, then the check started as the game manager starts it.
    void Check() {
        StartAnalytics();
        RunFor(1.f);
        vl::Sdk::ClearCalls();
        ASSERT_TRUE(INotificationManager::Create);
        manager = INotificationManager::Create();
        ASSERT_TRUE(manager);
        host = vl::GameObject::Create("Host")->AddComponent<Host>();
        startFrame = vl::Time::frameCount();
        vl::StartCoroutine(host, manager->CheckRegisterNotificationChannel());
    }
    static std::vector<vl::NotificationChannel> Channels() { return vl::Sdk::Notifications().Channels(); }

    std::unique_ptr<INotificationManager> manager;
    Host* host = nullptr;
    int startFrame = 0;
};

TEST_F(Notifications, APendingPermissionIsAwaitedThenTheGeneralChannelIsRegistered) {
    Check();
    RunFor(0.25f);
    EXPECT_TRUE(Channels().empty()) << "the answer takes 0.3 s";
    RunFor(0.2f);
    vl::NotificationChannel expected;
    expected.id = "general";
    expected.name = "General";
    expected.description = "General notifications";
    expected.importance = vl::Importance::Default;
    ASSERT_EQ(Channels().size(), 1u);
    EXPECT_EQ(Channels()[0], expected);
    EXPECT_EQ(CallFrame("notifications", "RequestPermission"), startFrame);

    // A second check registers the same channel again: still one, updated.
    vl::StartCoroutine(host, manager->CheckRegisterNotificationChannel());
    RunFor(0.2f);
    EXPECT_EQ(vl::Sdk::CountCalls("notifications", "RegisterChannel"), 2);
    EXPECT_EQ(Channels().size(), 1u);
}

TEST_F(Notifications, DeniedRegistersNothing) {
    vl::Sdk::Script().notifications.permission = vl::PermissionStatus::Denied;
    Check();
    RunFor(1.f);
    EXPECT_TRUE(Channels().empty());
}

TEST_F(Notifications, RemindersOffTheSameCheckOneFrameLater) {
    Remote(R"({"remind_notification": false})");
    Check();
    RunFor(0.5f);
    EXPECT_EQ(CallFrame("notifications", "RequestPermission"), startFrame + 1);
    EXPECT_EQ(Channels().size(), 1u);
}

TEST_F(Notifications, IdsBecomeTitleCaseNamesAndAScheduledNotificationCarriesTheIcons) {
    Check();
    RunFor(0.5f);
    auto* notifications = static_cast<NotificationManager*>(manager.get());
    EXPECT_EQ(notifications->ChannelName("daily_reward"), "Daily Reward");
    EXPECT_EQ(notifications->ChannelName("general"), "General");
    EXPECT_EQ(notifications->FirstCharToUpper(""), "");
    EXPECT_EQ(notifications->FirstCharToUpper("aBc"), "ABc");

    notifications->ScheduleNotification("general", "Race", "Come back", 30, true);
    const std::vector<vl::ScheduledNotification> scheduled = vl::Sdk::Notifications().Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].channelId, "general");
    EXPECT_EQ(scheduled[0].notification.text, "Come back");
    EXPECT_EQ(scheduled[0].notification.smallIcon, "icon_notification_small");
    EXPECT_EQ(scheduled[0].notification.largeIcon, "icon_notification_large");
}

// ---- review ----

class Review : public AdsTest {
protected:
    InAppReviewService* StartReview() {
        auto* service = vl::GameObject::Create("InAppReviewService")->AddComponent<InAppReviewService>();
        RunFor(0.5f);
        return service;
    }
};

TEST_F(Review, ThePrefetchedInfoServesOneFlowAndTheSecondCallRunsNotShowRate) {
    InAppReviewService* review = StartReview();
    EXPECT_EQ(IAppReviewService::instance.get(), review);
    ASSERT_TRUE(review->HasReviewInfo());
    int notShown = 0;
    review->RateAndReview([&] { ++notShown; });
    EXPECT_EQ(notShown, 0);
    EXPECT_EQ(vl::Sdk::CountCalls("review", "LaunchReviewFlow"), 1);
    review->RateAndReview([&] { ++notShown; });
    EXPECT_EQ(notShown, 1);
    RunFor(1.5f);
    EXPECT_EQ(vl::Sdk::CountCalls("review", "LaunchReviewFlow"), 1);
}

TEST_F(Review, ARequestErrorLeavesNoInfoAndNotShowRateRuns) {
    vl::Sdk::Script().review.requestError = vl::ReviewErrorCode::ErrorPlayStoreNotFound;
    InAppReviewService* review = StartReview();
    bool notShown = false;
    review->RateAndReview([&] { notShown = true; });
    EXPECT_TRUE(notShown);
    review->RateAndReview(nullptr);  // no callback: nothing to run
}

TEST_F(Review, TheStoreVisitForRatingEndsAtTheReturnWithoutAResumeAd) {
    StartAndInit();
    vl::GameObject::Create("Scene")->AddComponent<GameManager>();
    vl::GameObject::Create("ResumeManager")->AddComponent<ResumeManager>();
    auto prefs = GamePreference::Instance();
    prefs->SetFirstOpenLevel(3);
    prefs->SetPlayedGame(true);
    InAppReviewService* review = StartReview();
    vl::Sdk::ClearCalls();

    review->OpenStoreReview();
    EXPECT_TRUE(review->IsRating());
    ASSERT_FALSE(vl::Sdk::Store().OpenedUrls().empty());
    EXPECT_EQ(vl::Sdk::Store().OpenedUrls().back(), "market://details?id=com.vaultline.game");
    Frame();
    EXPECT_TRUE(vl::Application::isPaused());
    RunFor(3.5f);
    EXPECT_FALSE(vl::Application::isPaused());
    EXPECT_FALSE(review->IsRating());
    EXPECT_EQ(vl::Sdk::CountCalls("second_network", "LoadAppOpenAd"), 0);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 0);
}

// ---- connectivity ----

class Connectivity : public AdsTest {
protected:
    // Analytics and the ad service (not initialised), a game manager, then the checker with its popup.
    void Place(bool online) {
        Start();
        vl::GameObject::Create("Scene")->AddComponent<GameManager>();
        vl::Sdk::SetReachability(online ? vl::Reachability::ReachableViaLocalAreaNetwork
                                        : vl::Reachability::NotReachable);
        vl::Sdk::ClearEvents();
        vl::Sdk::ClearCalls();
        checker = MakeChecker();
    }
    static InternetChecker* MakeChecker() {
        vl::GameObject* root = vl::GameObject::Create("InternetChecker");
        root->SetActive(false);
        vl::GameObject* popup = vl::GameObject::Create("PopupNoInternet");
        popup->transform()->SetParent(root->transform(), false);
        popup->SetActive(false);
        vl::GameObject* retry = vl::GameObject::Create("Retry");
        retry->transform()->SetParent(popup->transform(), false);
        auto* component = root->AddComponent<InternetChecker>();
        component->popupNoInternet = vl::Ref<vl::GameObject>(popup);
        component->retryButton = vl::Ref<vl::Button>(retry->AddComponent<vl::Button>());
        root->SetActive(true);
        return component;
    }
    bool PopupShown() const { return checker->popupNoInternet->activeSelf(); }
    void Retry() { checker->retryButton->onClick.Invoke(); }

    InternetChecker* checker = nullptr;
};

TEST_F(Connectivity, StartedOfflineThePopupShowsAtTheFirstCheckAndHidesWhenTheNetworkIsBack) {
    Place(false);
    Frame();
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(EventNames(), std::vector<std::string>{"no_internet"});
    vl::Sdk::SetReachability(vl::Reachability::ReachableViaCarrierDataNetwork);
    RunFor(2.5f);
    EXPECT_TRUE(PopupShown()) << "the next check is 3 s after the first";
    RunFor(0.6f);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"no_internet", "reconnect_internet"}));
}

TEST_F(Connectivity, ARetryWhileOfflineIsIgnored) {
    Place(false);
    Frame();
    Retry();
    Frame();
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "InitializeSdk"), 0);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "LoadRewardedAd"), 0);
}

TEST_F(Connectivity, ARetryOnceTheNetworkIsBackStartsAndLoadsTheAdsBeforeTheNextCheck) {
    Place(false);
    Frame();
    vl::Sdk::SetReachability(vl::Reachability::ReachableViaLocalAreaNetwork);
    RunFor(1.f);
    Retry();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "InitializeSdk"), 1);
    RunFor(1.f);
    EXPECT_GE(vl::Sdk::CountCalls("mediation", "LoadRewardedAd"), 1);
    EXPECT_GE(vl::Sdk::CountCalls("mediation", "LoadInterstitial"), 1);
    EXPECT_FALSE(Sent("reconnect_internet"));
    RunFor(1.1f);
    EXPECT_TRUE(Sent("reconnect_internet"));
    EXPECT_FALSE(PopupShown());
}

TEST_F(Connectivity, WithoutAGameManagerARetryHidesThePopupAndSaysTheAdsAreNotRestarted) {
    Start();
    vl::Sdk::SetReachability(vl::Reachability::NotReachable);
    checker = MakeChecker();
    Frame();
    ASSERT_TRUE(PopupShown());
    vl::Sdk::SetReachability(vl::Reachability::ReachableViaLocalAreaNetwork);
    vl::LogCapture log;
    Retry();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(log.Contains("the ads are not restarted"));
}

TEST_F(Connectivity, ASecondCheckerDestroysItselfAndTheFirstStays) {
    Place(true);
    Frame();
    InternetChecker* second = MakeChecker();
    vl::Ref<InternetChecker> secondRef(second);
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(InternetChecker::instance.get(), checker);
}

}  // namespace
}  // namespace services_test
