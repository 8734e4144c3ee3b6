// The game manager as the ad gateway: interstitials, rewarded ads with their button and toasts, the
// interstitial checkpoint gate, ad loading, banners and MRECs.
#include <functional>
#include <ostream>
#include <string>

#include "engine/sdk/SdkTypes.h"
#include "engine/ui/Button.h"
#include "game/foundation/tools/ToolUtils.h"
#include "tests/game/foundation/GameManagerFixture.h"
#include "tests/support/CaseName.h"

namespace gamemanager_test {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::SaveArg;

// With no ad to show, the completion runs inside the call, so a caller's next step is not left
// waiting for an ad that will not come.
TEST_F(GameManagerTest, ShowInterWithoutAnAvailableAdCompletesBeforeReturning) {
    GameManager* gm = StartManager();
    EXPECT_CALL(ads, IsAvailableInter()).WillOnce(Return(false));
    bool done = false;

    gm->ShowInter("closeDaily", [&] { done = true; });

    EXPECT_TRUE(done);
}

TEST_F(GameManagerTest, ShowInterHandsTheSourceOnAndCompletesWhenTheAdServiceDoes) {
    GameManager* gm = StartManager();
    // Keeps the callback handed to the ad service, so the test decides when the ad ends.
    std::function<void()> adDone;
    EXPECT_CALL(ads, IsAvailableInter()).WillOnce(Return(true));
    EXPECT_CALL(ads, ShowInter(std::string("game_lose"), _)).WillOnce(SaveArg<1>(&adDone));
    int done = 0;

    gm->ShowInter("game_lose", [&] { ++done; });
    // Still 0 after the request: the completion belongs to the end of the ad, not to its start.
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(adDone);
    adDone();
    EXPECT_EQ(done, 1);
}

TEST_F(GameManagerTest, ShowInterWithoutACompletionIsANoOpCompletion) {
    GameManager* gm = StartManager();
    std::function<void()> adDone;
    // The two answers are used in order, so the null completion goes first through the path
    // without an ad and then through the one with an ad.
    EXPECT_CALL(ads, IsAvailableInter()).WillOnce(Return(false)).WillOnce(Return(true));
    EXPECT_CALL(ads, ShowInter(std::string("RankScreen"), _)).WillOnce(SaveArg<1>(&adDone));

    gm->ShowInter("CloseShop", nullptr);
    gm->ShowInter("RankScreen", nullptr);
    // The ad service must get something it can call even though the caller passed nullptr; calling
    // an empty std::function throws.
    ASSERT_TRUE(adDone);
    adDone();
}

TEST_F(GameManagerTest, ShowInterWithoutAnAdServiceGoesOnAtOnce) {
    GameManager* gm = StartManager();
    // Removed after the manager has started, so the service is looked up at the time of the call.
    // Its absence is treated like having no ad: the completion runs at once, with a warning.
    IAdService::instance.reset();
    vl::LogCapture log;
    bool done = false;

    gm->ShowInter("NoThanks", [&] { done = true; });

    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "no ad service"));
}

// One answer from the ad service and what must follow from it, with or without a button to lock.
struct RewardCase {
    const char* name;
    RewardedState state;
    bool withButton;
    bool completes;
    const char* toast;  // "" for none
};
// Used by GoogleTest to describe the parameter in failure output.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.completes ? "completes" : "does not complete")
        << (c.withButton ? ", with a button" : ", without a button");
    // Looks at the first character, so an empty string counts as no toast.
    if (*c.toast) *os << ", toast \"" << c.toast << "\"";
}

class RewardAnswers : public GameManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardAnswers, StoreCompletionButtonAndToastFollowTheAnswer) {
    const RewardCase& c = GetParam();
    GameManager* gm = StartManager();
    vl::Button* button = c.withButton ? vl::GameObject::Create("Claim")->AddComponent<vl::Button>() : nullptr;
    std::function<void(RewardedState)> answer;
    EXPECT_CALL(ads, ShowReward(std::string("reward_skin"), _)).WillOnce(SaveArg<1>(&answer));
    int completions = 0;

    gm->ShowReward(
        "reward_skin", [&] { ++completions; }, button, ToastAnchor::Bottom, vl::Vector2(0, 120));
    if (button) {
        // The button is locked from the request until the answer, so a second tap cannot ask for
        // another ad in between.
        EXPECT_FALSE(button->interactable()) << c.name;
    }
    ASSERT_TRUE(answer);
    // Taken right before the answer because a completed reward stamps the current time as the last
    // interstitial time. The other answers leave the stamp at 0.
    const std::int64_t now = MainGame::Services::Utils::ToolUtils::GetCurrentUnixTimestampSeconds();
    answer(c.state);

    EXPECT_EQ(completions, c.completes ? 1 : 0) << c.name;
    EXPECT_EQ(prefs->GetLastTimeShowInters(), c.completes ? now : 0) << c.name;
    if (button) {
        // A completed claim hides its button for good; otherwise the player may try again.
        EXPECT_EQ(button->gameObject()->activeSelf(), !c.completes) << c.name;
        EXPECT_EQ(button->interactable(), !c.completes) << c.name;
    }
    if (*c.toast) {
        // Stops the test here if the count is wrong, since the lines below index the first toast.
        ASSERT_EQ(toast.shown.size(), 1u) << c.name;
        EXPECT_EQ(toast.shown[0].text, c.toast);
        EXPECT_EQ(toast.shown[0].anchor, ToastAnchor::Bottom);
        // The anchor and offset come from the ShowReward call, so the toast appears where the
        // caller asked.
        EXPECT_EQ(toast.shown[0].offset, vl::Vector2(0, 120));
    } else {
        EXPECT_TRUE(toast.shown.empty()) << c.name;
    }
}

// Three answers, each with and without a button. The rows without one show that a null button is
// accepted and that completion and toast do not depend on it.
INSTANTIATE_TEST_SUITE_P(
    States, RewardAnswers,
    ::testing::Values(
        RewardCase{"completed", RewardedState::Completed, true, true, ""},
        RewardCase{"completed, no button", RewardedState::Completed, false, true, ""},
        RewardCase{"skipped", RewardedState::Skip, true, false, "Reward ads skipped"},
        RewardCase{"skipped, no button", RewardedState::Skip, false, false, "Reward ads skipped"},
        RewardCase{"not available", RewardedState::NotAvailable, true, false, "No ads available"},
        RewardCase{"not available, no button", RewardedState::NotAvailable, false, false,
                   "No ads available"}),
    vl::test::CaseName{});

TEST_F(GameManagerTest, RewardAnswerAfterTheSceneWentStillCompletes) {
    GameManager* gm = StartManager();
    vl::Button* button = vl::GameObject::Create("Claim")->AddComponent<vl::Button>();
    std::function<void(RewardedState)> answer;
    EXPECT_CALL(ads, ShowReward(_, _)).WillOnce(SaveArg<1>(&answer));
    bool done = false;
    gm->ShowReward(
        "Spin_Ads", [&] { done = true; }, button, ToastAnchor::Center);

    SwitchScene("Lobby", 1);  // the manager and the button are gone
    // Both the manager that made the request and its button are destroyed by now. The answer must
    // still grant the reward and stamp the time without reaching through either of them.
    answer(RewardedState::Completed);

    EXPECT_TRUE(done);
    EXPECT_GT(prefs->GetLastTimeShowInters(), 0);
}

TEST_F(GameManagerTest, RewardWithoutAnAdServiceAnswersNotAvailable) {
    GameManager* gm = StartManager();
    // With no service the request is answered as not available within the call, so the button is
    // usable again and the toast is already shown when ShowReward returns.
    IAdService::instance.reset();
    vl::Button* button = vl::GameObject::Create("Claim")->AddComponent<vl::Button>();
    bool done = false;

    gm->ShowReward(
        "SkipGame", [&] { done = true; }, button, ToastAnchor::Top);

    EXPECT_FALSE(done);
    EXPECT_TRUE(button->interactable());
    ASSERT_EQ(toast.shown.size(), 1u);
    EXPECT_EQ(toast.shown[0].text, "No ads available");
}

// One stored checkpoint and whether the gate lets an interstitial through at it.
struct GateCase {
    const char* name;
    int checkpoint;
    bool shows;
};
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name << ": at checkpoint " << c.checkpoint
        << (c.shows ? " an interstitial may show" : " none shows");
}

class InterCheckpointGate : public GameManagerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(InterCheckpointGate, AllowedFromTheRemoteCheckpointOn) {
    SetRemoteDefaults({{"level_show_Ads", 2}});
    GameManager* gm = StartManager();
    // The gate reads the progress kept for Level 2. The 9 stored for Level 1 is above the setting
    // of 2, so if it counted, the two closed rows would fail.
    prefs->SetCheckPointLast("Level 2", GetParam().checkpoint);
    prefs->SetCheckPointLast("Level 1", 9);  // another scene's progress does not count
    EXPECT_EQ(gm->CanShowInter(), GetParam().shows) << "checkpoint " << GetParam().checkpoint;
}

// The setting itself is included: with level_show_Ads at 2, checkpoint 1 is closed and 2 is open.
// The rows on both sides of the limit tell a >= comparison from a >.
INSTANTIATE_TEST_SUITE_P(Checkpoints, InterCheckpointGate,
                         ::testing::Values(GateCase{"at the start", 0, false},
                                           GateCase{"just under", 1, false},
                                           GateCase{"at the setting", 2, true},
                                           GateCase{"past the setting", 3, true}),
                         vl::test::CaseName{});

// The test sets neither level_show_Ads nor a checkpoint, so the default must let interstitials
// through from the very start.
TEST_F(GameManagerTest, InterGateIsOpenWithTheBuiltInDefault) { EXPECT_TRUE(StartManager()->CanShowInter()); }

// Adds a temporary resource folder for the SDK record that LoadAds reads. A test that does not
// call WriteSdkConfig runs without that record.
class GameManagerLoadAds : public GameManagerTest {
protected:
    void WriteSdkConfig(const std::string& bannerUnit) {
        // The raw string is closed and reopened around the unit, which goes into the JSON
        // unescaped, so it must not contain quotes or backslashes.
        resources.Write("SDKConfigSetting.json",
                        R"({"$type": "SDKConfigSetting", "BannerAdUnitId": ")" + bannerUnit + R"("})");
    }
    // Counts the calls whose detail text mentions both the unit and force_banner, so a parameter
    // set for another unit or under another name is left out.
    static int ForceBannerCalls(const std::string& unit) {
        int n = 0;
        for (const vl::SdkCall& call : vl::Sdk::Calls()) {
            if (call.name == "SetBannerExtraParameter" && call.detail.find(unit) != std::string::npos &&
                call.detail.find("force_banner") != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    TempResources resources;
};

TEST_F(GameManagerLoadAds, LoadsRewardedInterstitialBannerThenHidesTheMrec) {
    SetRemoteDefaults({{"show_banner_MAX", "true"}});
    WriteSdkConfig("7b9d1e3f5a6c8d04");
    GameManager* gm = StartManager();
    // Set after start-up and before LoadAds, which must pass this same color to the banner.
    gm->color = vl::Color(0.2f, 0.4f, 0.6f, 1.f);
    {
        // Expectations created while this object lives must be met in the order written. The block
        // closes before LoadAds, but the order it recorded still applies.
        InSequence order;
        EXPECT_CALL(ads, LoadReward());
        EXPECT_CALL(ads, LoadInters());
        EXPECT_CALL(ads, LoadBanner(PositionADS::TopLeft, vl::Color(0.2f, 0.4f, 0.6f, 1.f)));
        EXPECT_CALL(ads, LoadMrec());
        // Loading the MREC is followed by hiding it, so it stays out of sight until ShowMrec asks
        // for it.
        EXPECT_CALL(ads, HideMRec());
    }

    gm->LoadAds();

    EXPECT_EQ(ForceBannerCalls("7b9d1e3f5a6c8d04"), 1);
}

TEST_F(GameManagerLoadAds, NoBannerUnlessRemoteConfigurationAsksForIt) {
    // The record is present and names a unit, so the missing show_banner_MAX setting is the one
    // difference from the test above. Neither a banner load nor the force_banner parameter may
    // follow.
    WriteSdkConfig("7b9d1e3f5a6c8d04");
    GameManager* gm = StartManager();
    {
        InSequence order;
        EXPECT_CALL(ads, LoadReward());
        EXPECT_CALL(ads, LoadInters());
        EXPECT_CALL(ads, LoadMrec());
        EXPECT_CALL(ads, HideMRec());
    }

    gm->LoadAds();

    EXPECT_EQ(ForceBannerCalls("7b9d1e3f5a6c8d04"), 0);
}

TEST_F(GameManagerLoadAds, MissingSdkRecordStillLoadsTheBannerAndSaysWhy) {
    SetRemoteDefaults({{"show_banner_MAX", "true"}});
    // No record was written, so there is no unit to set force_banner on. That costs the parameter
    // and logs an error, but the banner and the other ads still load.
    GameManager* gm = StartManager();
    EXPECT_CALL(ads, LoadReward());
    EXPECT_CALL(ads, LoadInters());
    // The color is left open here because this test does not set one on the manager.
    EXPECT_CALL(ads, LoadBanner(PositionADS::TopLeft, _));
    EXPECT_CALL(ads, LoadMrec());
    EXPECT_CALL(ads, HideMRec());
    vl::LogCapture log;

    gm->LoadAds();

    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "\"SDKConfigSetting\" is missing"));
}

TEST_F(GameManagerTest, BannerAndMrecSwitchesRouteToTheAdService) {
    GameManager* gm = StartManager();
    {
        // The order matches the four calls below, so a switch routed the wrong way round fails.
        // The position reaches the ad service when the MREC is shown; HideMRec takes no argument,
        // so it is dropped when hiding.
        InSequence order;
        EXPECT_CALL(ads, DisplayBanner());
        EXPECT_CALL(ads, HideBanner());
        EXPECT_CALL(ads, DisplayMRec(PositionADS::CenterLeft));
        EXPECT_CALL(ads, HideMRec());
    }
    gm->ShowBanner(true);
    gm->ShowBanner(false);
    gm->ShowMrec(true, PositionADS::CenterLeft);
    gm->ShowMrec(false, PositionADS::CenterLeft);
}

}  // namespace
}  // namespace gamemanager_test
