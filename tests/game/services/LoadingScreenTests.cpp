// The boot screen: every consent outcome leads on to the ad SDK and the routine; the waits for remote
// configuration; the lobby held for the start-up app-open ad until it leaves Loading or more than ten
// whole seconds have passed; the order of the routine's last steps; the bar and its label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkScenario.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/ads/LoadingScreen.h"
#include "game/services/ads/OpenAdsManager.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "tests/game/services/ServicesTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/TempAssets.h"

namespace services_test {
namespace {

using MainGame::Services::AdsService::Manager::OpenAdsManager;
using MainGame::Services::AdsService::Manager::OpenAdsState;
using MainGame::Services::Interfaces::IAdService;
using MainGame::Services::Interfaces::IAnalyticsService;
using MainGame::Services::Interfaces::IGameTrackingService;
using MainGame::UI::LoadingScreen;
using ::testing::NiceMock;

// Stands in for the service whose availability the boot routine waits on. It starts unavailable,
// so a test that does not want the wait sets the flag before it starts the screen.
class FakeRemote : public IAnalyticsService {
public:
    void LogEvent(std::string_view, const MainGame::Services::Interfaces::AnalyticsParams&) override {}
    bool IsAvailable() override { return available; }
    bool available = false;
};

// One recorded step. The position in the list gives the order, and the game time lets a test
// measure the gap between two steps.
struct Stamp {
    std::string what;
    float time;  // game time
};

// Runs the boot screen against mocked ad and tracking services. Their default actions record
// stamps, which the tests read back through Order and TimeOf.
class Boot : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        vl::PlayerPrefs::OpenTemporary();
        openAdsOwned = std::make_unique<OpenAdsManager>();  // reads the SDK of this test's engine
        openAds = openAdsOwned.get();
        assets = std::make_unique<vl::test::TempAssets>("vl-boot");
        // The lobby holds a GameManager because the last step, loading ads, depends on one. The
        // test for a missing manager overwrites this file before it starts the screen.
        assets->Write(
            "scenes/Lobby.json",
            R"({"$type": "Scene", "objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
        // The build list is shared by the whole process, so it is kept here and put back in
        // TearDown; otherwise later tests would see the Boot and Lobby scenes.
        savedBuildList_ = vl::SceneManager::BuildList();
        vl::SceneManager::SetBuildList({"Boot", "Lobby"});
        // A round starting second makes the limits easy to read: 11 whole seconds later the clock
        // shows 1011.
        vl::Clock::Set(vl::DateTime::FromUnixSeconds(1000));

        services = vl::GameObject::Create("Services");
        vl::Objects::DontDestroyOnLoad(services);  // the boot scene goes when the lobby comes
        IAdService::instance = vl::Ref<IAdService>(services, &ads);
        IAnalyticsService::instance = vl::Ref<IAnalyticsService>(services, &remote);
        IGameTrackingService::Instance = tracking;
        ON_CALL(ads, InitAdService()).WillByDefault([this] { Mark("init"); });
        ON_CALL(ads, LoadInters()).WillByDefault([this] { Mark("load_ads"); });
        ON_CALL(*tracking, LoadingStart()).WillByDefault([this] { Mark("loading_start"); });
        // Keeps the wall clock as well as the game time, because the ten second limit is checked
        // against the clock. A test that sets its own action for this call leaves endUnix unset.
        ON_CALL(*tracking, LoadingEnd(::testing::_)).WillByDefault([this](float) {
            Mark("loading_end");
            endUnix = vl::Clock::UtcNow();
        });
    }
    void TearDown() override {
        // The static pointer shares ownership of the mock. Left in place, it would keep the mock
        // alive after the test, and gMock checks the expected call counts when the mock is
        // destroyed.
        IGameTrackingService::Instance.reset();
        assets.reset();
        vl::SceneManager::SetBuildList(savedBuildList_);
        ServicesTest::TearDown();
        vl::PlayerPrefs::Close();
    }

    void Mark(const std::string& what) { stamps.push_back({what, vl::Time::time()}); }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const Stamp& s : stamps) out.push_back(s.what);
        return out;
    }
    // Gives the time of the first stamp with this name, or nullopt if the step has not happened.
    // Tests therefore assert that the result is set before they dereference it.
    std::optional<float> TimeOf(const std::string& what) const {
        for (const Stamp& s : stamps)
            if (s.what == what) return s.time;
        return std::nullopt;
    }

    // The boot screen as the loader makes it, reading `openAds` (null: none).
    LoadingScreen* StartScreen(OpenAdsManager* source) {
        vl::GameObject* o = vl::GameObject::Create("LoadingScreen");
        // Inactive while the component is added, so that openAdsSource is in place before
        // activation starts the screen.
        o->SetActive(false);
        screen = o->AddComponent<LoadingScreen>();
        screen->openAdsSource = [source] { return source; };
        o->SetActive(true);
        return screen;
    }
    // Frames until `what` was marked, holding the app-open manager's state at `held` after each frame.
    void RunUntil(const std::string& what, float limit, OpenAdsManager* manager = nullptr,
                  std::optional<OpenAdsState> held = std::nullopt) {
        for (int i = 0; i < static_cast<int>(limit * 60.f) && !TimeOf(what); ++i) {
            Frame();
            if (manager && held) manager->openAdsState = *held;
        }
    }

    std::unique_ptr<vl::test::TempAssets> assets;
    vl::GameObject* services = nullptr;
    NiceMock<game_doubles::MockAdService> ads;
    FakeRemote remote;
    std::shared_ptr<NiceMock<game_doubles::MockTracking>> tracking =
        std::make_shared<NiceMock<game_doubles::MockTracking>>();
    std::unique_ptr<OpenAdsManager> openAdsOwned;
    OpenAdsManager* openAds = nullptr;
    LoadingScreen* screen = nullptr;
    std::vector<Stamp> stamps;
    vl::DateTime endUnix{};

private:
    std::vector<std::string> savedBuildList_;
};

// One path through the consent flow. An empty error code means that the step does not fail, and
// the expectations are the same for all cases.
struct ConsentCase {
    const char* name;
    std::optional<int> updateError;
    bool formRequired;
    vl::ConsentChoice choice;
    std::optional<int> formError;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class BootConsent : public Boot, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(BootConsent, EveryOutcomeStartsTheAdSdkOnceThenTheRoutineOnce) {
    vl::ConsentScenario& consent = vl::Sdk::Script().consent;
    consent.updateErrorCode = GetParam().updateError;
    consent.formRequired = GetParam().formRequired;
    consent.choice = GetParam().choice;
    consent.formErrorCode = GetParam().formError;
    remote.available = true;
    // An expectation without an action of its own still runs the ON_CALL default, so the stamps
    // read at the end of the test are made.
    EXPECT_CALL(ads, InitAdService()).Times(1);
    EXPECT_CALL(*tracking, LoadingStart()).Times(1);
    StartScreen(openAds);
    RunFor(4.f);
    // Called when the routine has long since started. A second start would break the Times(1)
    // expectations above.
    screen->CheckInitUmp();  // a second consent request starts neither again
    RunFor(4.f);
    // Guards the two index reads below, which would be out of range if the boot had stopped early.
    ASSERT_GE(Order().size(), 2u);
    EXPECT_EQ(Order()[0], "init");
    EXPECT_EQ(Order()[1], "loading_start");
}

INSTANTIATE_TEST_SUITE_P(
    Consent, BootConsent,
    ::testing::Values(ConsentCase{"update_error", 3, true, vl::ConsentChoice::Accept, std::nullopt},
                      ConsentCase{"no_form", std::nullopt, false, vl::ConsentChoice::Accept, std::nullopt},
                      ConsentCase{"accepted", std::nullopt, true, vl::ConsentChoice::Accept, std::nullopt},
                      ConsentCase{"declined", std::nullopt, true, vl::ConsentChoice::Decline, std::nullopt},
                      ConsentCase{"dismissed", std::nullopt, true, vl::ConsentChoice::Dismiss, std::nullopt},
                      ConsentCase{"form_failed", std::nullopt, true, vl::ConsentChoice::Accept, 2}),
    vl::test::CaseName{});

TEST_F(Boot, RemoteConfigurationNeverAvailableWaitsTenTimesTwoHundredMilliseconds) {
    vl::Sdk::Script().consent.formRequired = false;
    StartScreen(openAds);
    RunUntil("loading_start", 5.f);
    ASSERT_TRUE(TimeOf("init") && TimeOf("loading_start"));
    // Ten checks 0.2 s apart give 2 s, after which the boot goes on without the configuration. The
    // tolerance is one frame plus a little for rounding.
    EXPECT_NEAR(*TimeOf("loading_start") - *TimeOf("init"), 2.f, 1.f / 60.f + 1e-3f);
}

TEST_F(Boot, RemoteConfigurationAvailableAtOnceDoesNotWait) {
    vl::Sdk::Script().consent.formRequired = false;
    remote.available = true;
    StartScreen(openAds);
    RunUntil("loading_start", 5.f);
    ASSERT_TRUE(TimeOf("init") && TimeOf("loading_start"));
    // Game time stands still within a frame, so equal times mean that both steps ran in the same
    // frame, without even one wait between them.
    EXPECT_FLOAT_EQ(*TimeOf("loading_start"), *TimeOf("init"));
}

TEST_F(Boot, AnAppOpenAdStuckInLoadingHoldsTheLobbyUntilMoreThanTenWholeSeconds) {
    vl::Sdk::Script().consent.formRequired = false;
    remote.available = true;
    StartScreen(openAds);
    RunUntil("loading_end", 15.f, openAds, OpenAdsState::Loading);
    ASSERT_TRUE(TimeOf("loading_end"));
    const std::int64_t unix = endUnix.ToUnixSeconds();
    EXPECT_EQ(unix, 1011) << "10 whole seconds elapsed do not release it, 11 do";
    // Ticks are 100 ns long, so dividing by 1e7 gives seconds. The release happens at a check, and
    // checks are 0.2 s apart, so it may come up to that much after 1011 begins.
    const double past = static_cast<double>((endUnix - vl::DateTime::FromUnixSeconds(1011)).ticks) / 1e7;
    EXPECT_LT(past, 0.2 + 1e-3) << "the first 200 ms check at or after 1011";
}

TEST_F(Boot, AnAppOpenAdThatFailedEarlyReleasesTheLobbyAtTheFirstCheckPastNinetyPercent) {
    vl::Sdk::Script().consent.formRequired = false;
    remote.available = true;
    vl::SceneManager::SetSimulatedLoadSeconds(0.5f);
    StartScreen(openAds);
    // With the state held at ShowFailed, the ad gives no reason to wait, and the progress of the
    // scene load alone decides when the lobby is released.
    RunUntil("loading_end", 5.f, openAds, OpenAdsState::ShowFailed);
    ASSERT_TRUE(TimeOf("loading_start") && TimeOf("loading_end"));
    // The load reaches 0.9 after 0.5 s: the checks at 0.2 and 0.4 s find it short, the one at 0.6 s not.
    EXPECT_NEAR(*TimeOf("loading_end") - *TimeOf("loading_start"), 0.6f, 2.f / 60.f);
}

TEST_F(Boot, AfterTheReleaseTheStartUpAdIsOffTheLobbyActivatesAndTwoHundredMillisecondsLaterAdsLoad) {
    vl::Sdk::Script().consent.formRequired = false;
    remote.available = true;
    // Starts as true so that the check below also fails if LoadingEnd is not called. The two
    // values for LoadInters start on their failing side for the same reason.
    bool adOffAtEnd = true;
    // Takes precedence over the action from SetUp, as gMock uses the newest matching ON_CALL. It
    // has to set the stamp itself, because RunUntil and TimeOf depend on it.
    ON_CALL(*tracking, LoadingEnd(::testing::_)).WillByDefault([this, &adOffAtEnd](float) {
        Mark("loading_end");
        adOffAtEnd = openAds->DontShowOpenAds;
    });
    bool hiddenAtLoad = false;
    std::string sceneAtLoad;
    // Reads the screen and the active scene during the call itself. Read after the run, they would
    // not show whether the lobby was already active when ads began to load.
    EXPECT_CALL(ads, LoadInters()).WillOnce([&] {
        Mark("load_ads");
        hiddenAtLoad = !screen->gameObject()->activeSelf();
        sceneAtLoad = vl::SceneManager::GetActiveScene()->name();
    });
    StartScreen(openAds);
    RunUntil("load_ads", 5.f, openAds, OpenAdsState::ShowSuccess);
    EXPECT_FALSE(adOffAtEnd) << "the start-up ad is switched off after \"loading_end\"";
    EXPECT_TRUE(openAds->DontShowOpenAds);
    ASSERT_TRUE(TimeOf("loading_end") && TimeOf("load_ads"));
    EXPECT_NEAR(*TimeOf("load_ads") - *TimeOf("loading_end"), 0.2f, 2.f / 60.f);
    EXPECT_TRUE(hiddenAtLoad);
    EXPECT_EQ(sceneAtLoad, "Lobby");
}

TEST_F(Boot, WithoutAnAppOpenManagerTheLobbyIsNotHeldAndWithoutAGameManagerNoAdsLoad) {
    vl::Sdk::Script().consent.formRequired = false;
    remote.available = true;
    // Replaces the lobby from SetUp with an empty one. It must be written before the screen
    // starts, since the boot loads this scene.
    assets->Write("scenes/Lobby.json", R"({"$type": "Scene", "objects": []})");
    vl::LogCapture log;
    EXPECT_CALL(ads, LoadInters()).Times(0);
    StartScreen(nullptr);
    // Runs for a fixed time because there is no final step to wait for: LoadInters must not come
    // at all. The lobby must still become active, with the missing manager reported as an error.
    RunFor(3.f);
    EXPECT_TRUE(TimeOf("loading_end"));
    EXPECT_EQ(vl::SceneManager::GetActiveScene()->name(), "Lobby");
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "no game manager"));
}

TEST_F(Boot, TheBarEasesTowardTheLoadAndTheLabelShowsWholePercent) {
    // Built by hand instead of through StartScreen, because the slider and label must be assigned
    // before the screen becomes active.
    vl::GameObject* o = vl::GameObject::Create("LoadingScreen");
    o->SetActive(false);
    screen = o->AddComponent<LoadingScreen>();
    screen->openAdsSource = [] { return nullptr; };
    vl::GameObject* bar = vl::GameObject::Create("Bar");
    screen->loadingSlider = bar->AddComponent<vl::Slider>();
    screen->loadingText = vl::GameObject::Create("Label")->AddComponent<vl::Text>();
    screen->LoadSync();  // shows the screen; the Lobby load starts
    o->SetActive(true);
    screen->_value = 0.9f;
    screen->loadingSlider->SetValueWithoutNotify(0.5f);
    const float dt = vl::Time::deltaTime();
    screen->Update();
    // Covers a share dt * 5 of the remaining distance, capped at 1 so that a long frame cannot
    // carry the bar past its target. With dt = 1/60 the share is about 0.083, and the bar moves
    // from 0.5 to about 0.533.
    const float want = 0.5f + (0.9f - 0.5f) * std::min(dt * 5.f, 1.f);
    EXPECT_FLOAT_EQ(screen->loadingSlider->value(), want);

    // Bar and target are equal, so easing moves nothing and the label can be checked against an
    // exact 73.
    screen->loadingSlider->SetValueWithoutNotify(0.73f);
    screen->_value = 0.73f;
    screen->Update();
    EXPECT_EQ(screen->loadingText->text(), "73%");
}

}  // namespace
}  // namespace services_test
