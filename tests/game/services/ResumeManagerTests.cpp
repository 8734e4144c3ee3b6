// The resume manager, driven through the application's pause as a phone delivers it: when a return from
// the background is considered, one check per trip, the rating visit and the banner tap that stand a
// resume ad down, and the resume interstitial's road behind the loading overlay at time scale 0.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sdk/Sdk.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/ports/IAppReviewService.h"
#include "game/foundation/ports/IUIManager.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/services/ads/ResumeManager.h"
#include "tests/game/services/AdsTest.h"
#include "tests/support/CaseName.h"

namespace services_test {
namespace {

using MainGame::Controllers::GameManager;
using MainGame::Controllers::Interfaces::IUIManager;
using MainGame::Scripts::GameService::Preference::GamePreference;
using MainGame::Services::AdsService::ResumeManager;
using MainGame::Services::AdsService::Manager::PositionADS;
using MainGame::Services::Interfaces::IAppReviewService;

// The in-game loading overlay as the UI manager opens and hides it.
class FakeUI final : public vl::Component, public IUIManager {
public:
    vl::Canvas* GetCanvas() override { return nullptr; }
    void OpenGameWin() override {}
    void OpenGameLose() override {}
    void OpenRateDialog() override {}
    void OpenLoadingIngameScreen() override { overlay = true; }
    void HideLoadingIngameScreen() override { overlay = false; }
    void OpenShopScreen() override {}
    void OpenScreenLobby() override {}
    void OpenInGameScreen() override {}
    void OpenSelectLevelScreen() override {}
    void OpenRankScreen() override {}
    bool overlay = false;
};

class FakeReview final : public vl::Component, public IAppReviewService {
public:
    void RateAndReview(std::function<void()> notShowRate) override {
        if (notShowRate) notShowRate();
    }
    void OpenStoreReview() override { rating = true; }
    bool IsRating() override { return rating; }
    void SetRating(bool isRating) override { rating = isRating; }
    bool rating = false;
};

class Resume : public AdsTest {
protected:
    // The ad service started and initialised, a game manager, the overlay, the review service and a
    // resume manager in the scene; `level` scene starts counted and a game played.
    void Scene(int level, bool played = true) {
        StartAndInit();
        vl::GameObject* scene = vl::GameObject::Create("Scene");
        scene->AddComponent<GameManager>();
        ui = scene->AddComponent<FakeUI>();
        IUIManager::Instance = vl::Ref<IUIManager>(ui);
        review = scene->AddComponent<FakeReview>();
        IAppReviewService::instance = vl::Ref<IAppReviewService>(review);
        resume = vl::GameObject::Create("ResumeManager")->AddComponent<ResumeManager>();
        auto prefs = GamePreference::Instance();
        prefs->UpdateFirstOpen();
        prefs->SetFirstOpenLevel(level);
        prefs->SetPlayedGame(played);
        Frame();
    }
    // Background and back, `away` seconds apart.
    static void Trip(float away = 1.f) {
        vl::InputSimulator::SetPaused(true);
        RunFor(away);
        vl::InputSimulator::SetPaused(false);
        Frame();
    }
    static int AppOpenRequests() {
        return vl::Sdk::CountCalls("second_network", "LoadAppOpenAd") +
               vl::Sdk::CountCalls("second_network", "AppOpenAd.Show");
    }
    // Banner and MREC on screen, an interstitial ready.
    void ViewsAndInterstitial() {
        ads->LoadBanner(PositionADS::TopLeft, vl::Color(0.f, 0.f, 0.f, 1.f));
        ads->LoadMrec();
        ads->LoadInters();
        RunFor(1.5f);
        ads->DisplayMRec(PositionADS::CenterLeft);
        ASSERT_TRUE(ads->IsMrecShowing());
        ASSERT_TRUE(ads->IsAvailableInterResume());
        vl::Sdk::ClearCalls();
    }

    FakeUI* ui = nullptr;
    FakeReview* review = nullptr;
    ResumeManager* resume = nullptr;
};

struct CountCase {
    const char* name;
    int level;
    bool played;
    bool requested;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class ResumeCount : public Resume, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ResumeCount, AReturnIsConsideredFromTheThirdSceneStartAfterAGame) {
    Scene(GetParam().level, GetParam().played);
    Trip();
    RunFor(0.5f);
    EXPECT_EQ(AppOpenRequests() > 0, GetParam().requested);
}

INSTANTIATE_TEST_SUITE_P(Rows, ResumeCount,
                         ::testing::Values(CountCase{"level2", 2, true, false},
                                           CountCase{"level3", 3, true, true},
                                           CountCase{"level3_never_played", 3, false, false}),
                         vl::test::CaseName{});

TEST_F(Resume, OneCheckIsMadePerTripToTheBackground) {
    Scene(3);
    vl::InputSimulator::SetPaused(true);
    Frame();
    resume->OnApplicationPause(false);
    resume->OnApplicationPause(false);  // a second "resumed" without a pause between
    EXPECT_TRUE(resume->hasShownAOAThisResume);
    EXPECT_EQ(vl::Sdk::CountCalls("second_network", "LoadAppOpenAd"), 1);
}

TEST_F(Resume, BackFromTheRatingStorePageNoAdAndTheVisitEnds) {
    Scene(3);
    review->OpenStoreReview();
    Trip();
    RunFor(0.5f);
    EXPECT_EQ(AppOpenRequests(), 0);
    EXPECT_FALSE(review->IsRating());
    Trip();
    RunFor(0.5f);
    EXPECT_GT(AppOpenRequests(), 0) << "the next return is considered normally";
}

TEST_F(Resume, BackFromATappedBannerNoAdAndTheClickIsUsedUp) {
    Scene(3);
    ads->LoadBanner(PositionADS::TopLeft, vl::Color(0.f, 0.f, 0.f, 1.f));
    RunFor(1.f);
    ASSERT_TRUE(vl::Sdk::TapAdView("7b9d1e3f5a6c8d04"));
    Frame();
    ASSERT_TRUE(ads->IsBannerClicked());
    Trip();
    RunFor(0.5f);
    EXPECT_EQ(AppOpenRequests(), 0);
    EXPECT_FALSE(ads->IsBannerClicked());
}

TEST_F(Resume, TheResumeInterstitialRunsInRealTimeBehindTheOverlay) {
    Remote("{\"show_open_ads_resume\": false, \"show_mrec_max\": true}");
    Scene(3);
    ViewsAndInterstitial();
    vl::Time::set_timeScale(0.f);
    Trip();
    RunFor(0.4f);
    EXPECT_FALSE(ui->overlay);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "HideBanner"), 0);
    RunFor(0.15f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "HideBanner"), 1);
    EXPECT_FALSE(ads->IsMrecShowing());
    EXPECT_TRUE(resume->_isMrecShowing);
    EXPECT_TRUE(ui->overlay);
    EXPECT_FLOAT_EQ(vl::Time::timeScale(), 0.f);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(vl::Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(resume->_oldTimeScale, 0.f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 0) << "the interstitial's own 500 ms";
    RunFor(0.55f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 1);
    EXPECT_EQ(Analytics("inters_show"), "inters_show source=\"Resume\" ads_network=\"Brightwave\"");

    // The ad closes after 5 s: overlay hidden and time scale back at once, the banner in the next frame.
    ASSERT_TRUE(RunUntil([&] { return !ui->overlay; }, 6.f));
    EXPECT_FLOAT_EQ(vl::Time::timeScale(), 0.f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowBanner"), 0);
    Frame();
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowBanner"), 1);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowMRec"), 0) << "the MREC is not shown again";
}

TEST_F(Resume, ARefusedResumeInterstitialClosesTheOverlayAndRestoresTheTimeScale) {
    Remote("{\"show_open_ads_resume\": false, \"show_mrec_max\": true}");
    Scene(3);
    ViewsAndInterstitial();
    ads->DontShowResumeAds();
    vl::Time::set_timeScale(0.f);
    Trip();
    RunFor(1.3f);
    EXPECT_FALSE(ui->overlay);
    EXPECT_FLOAT_EQ(vl::Time::timeScale(), 0.f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 0);
}

TEST_F(Resume, ASecondTripWithinTheWaitReplacesIt) {
    Remote("{\"show_open_ads_resume\": false, \"show_mrec_max\": true}");
    Scene(3);
    ViewsAndInterstitial();
    Trip(0.1f);
    RunFor(0.3f);
    Trip(0.1f);  // back again 0.5 s after the first return: the first wait is dropped
    RunFor(3.f);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "HideBanner"), 1);
    EXPECT_EQ(vl::Sdk::CountCalls("mediation", "ShowInterstitial"), 1);
}

}  // namespace
}  // namespace services_test
