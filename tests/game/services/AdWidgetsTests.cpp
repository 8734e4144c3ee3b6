// The ad placement widgets on a small test canvas (data/ad_widgets.json): the banner backdrop against the
// real banner, and the MREC panels and the in-world interstitial trigger against a recording ad service.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkScenario.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/foundation/flow/GameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/SDKConfigSetting.h"
#include "game/services/widgets/ADSNativeObj.h"
#include "game/services/widgets/MrecControll.h"
#include "tests/game/services/AdsTest.h"

namespace services_test {
namespace {

using MainGame::Controllers::GameManager;
using MainGame::Services::AdsService::Widgets::ADSNativeObj;
using MainGame::Services::AdsService::Widgets::MrecControll;
using MainGame::Services::Interfaces::IAdService;

// Records what the widgets ask; the MREC shows when the test says so, interstitials end when it says so.
class RecordingAds final : public vl::Component, public IAdService {
public:
    void InitAdService() override {}
    void LoadInters() override {}
    void LoadReward() override {}
    void LoadBanner(PositionADS, vl::Color) override {}
    void LoadMrec() override {}
    void LoadCollapsible() override {}
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void DisplayCollapsible() override {}
    void HideCollapsible() override {}
    // Set by the test alone. DisplayMRec and HideMRec do not touch it, so a test can ask for an
    // MREC that never appears.
    bool IsMrecShowing() override { return mrecShowing; }
    PositionADS GetCurrentMRecPosition() override { return position; }
    // The position is recorded as its enum number, so a request for CenterLeft reads "DisplayMRec
    // 4" and one for BottomLeft "DisplayMRec 6".
    void DisplayMRec(PositionADS p) override {
        position = p;
        calls.push_back("DisplayMRec " + std::to_string(static_cast<int>(p)));
    }
    void HideMRec() override { calls.push_back("HideMRec"); }
    bool IsBannerClicked() override { return false; }
    void ResetBannerClicked() override {}
    // The completion is stored, not run, so the ad counts as still open until the test calls the
    // entry in pending.
    void ShowInter(const std::string& source, std::function<void()> complete) override {
        calls.push_back("ShowInter " + source);
        pending.push_back(std::move(complete));
    }
    bool IsAvailableInter() override { return true; }
    bool IsAvailableInterResume() override { return false; }
    void DontShowResumeAds() override {}
    void ShowResumeAds(std::function<void()>) override {}
    bool IsAvailableRewarded() override { return false; }
    void ShowReward(const std::string&, std::function<void(RewardedState)>) override {}

    // Matches the whole recorded text, so arguments count: "DisplayMRec" without its number would
    // find nothing.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::string> calls;
    std::vector<std::function<void()>> pending;
    bool mrecShowing = false;
    PositionADS position = PositionADS::BottomCenter;
};

class AdWidgets : public AdsTest {
protected:
    // The test canvas, read from this folder's data, made under the bundled assets.
    vl::GameObject* MakeCanvas() {
        // The root points at the test data only while the template loads and is then set back, so
        // later loads such as SDKConfigSetting::Load find the bundled assets.
        vl::Resources::SetRoot(VAULTLINE_SERVICES_TEST_DATA);
        vl::TemplateRef canvas = vl::Resources::LoadTemplate("ad_widgets");
        vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
        // An expectation, because googletest's ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(canvas);
        root = vl::Instantiate(canvas);
        return root;
    }
    // Takes a name or a path such as "MrecPanel/Tab". MakeCanvas must have run and the object must
    // exist in the canvas data, as the result of Find is used directly.
    vl::GameObject* Child(const char* name) const { return root->transform()->Find(name)->gameObject(); }
    vl::RectTransform* Rect(const char* name) const { return Child(name)->GetComponent<vl::RectTransform>(); }
    // A recording ad service and a game manager in front of it.
    void FakeAdsAndGame() {
        recording = vl::GameObject::Create("Ads")->AddComponent<RecordingAds>();
        // The recording service takes the place of the shared instance before the canvas is made,
        // so the widgets meet it from the start.
        IAdService::instance = vl::Ref<IAdService>(recording);
        vl::GameObject::Create("Scene")->AddComponent<GameManager>();
        MakeCanvas();
    }

    vl::GameObject* root = nullptr;
    RecordingAds* recording = nullptr;
};

// At 480 dpi the banner is 50 * 480 / 160 = 150 px tall, and the expected 75 canvas units mean two
// pixels to a unit. The density is set before the SDK starts.
TEST_F(AdWidgets, TheBackdropSpansTheTopEdgeAsTallAsTheBannerInCanvasUnits) {
    vl::Sdk::Script().device.dpi = 480.f;  // a banner 50 units tall: 150 px
    StartAndInit();
    MakeCanvas();
    ads->LoadBanner(IAdService::PositionADS::TopCenter, vl::Color(0.f, 0.f, 0.f, 1.f));
    ads->DisplayBanner();
    RunFor(1.5f);
    const auto config = MainGame::Services::AdsService::SDKConfigSetting::Load();
    // Confirms the SDK's own height first, so a wrong backdrop below points to the conversion into
    // canvas units and not to the banner.
    ASSERT_EQ(vl::Sdk::Ads().GetBannerLayout(config->BannerAdUnitId).height, 150.f);
    vl::RectTransform* backdrop = Rect("BannerBackdrop");
    // With the anchors spanning x from 0 to 1, a width delta of 0 means the full canvas width.
    // Anchors and pivot at y = 1 hang the backdrop from the top edge.
    EXPECT_EQ(backdrop->sizeDelta(), vl::Vector2(0.f, 75.f));
    EXPECT_EQ(backdrop->anchorMin(), vl::Vector2(0.f, 1.f));
    EXPECT_EQ(backdrop->anchorMax(), vl::Vector2(1.f, 1.f));
    EXPECT_EQ(backdrop->pivot(), vl::Vector2(0.5f, 1.f));
    EXPECT_EQ(backdrop->anchoredPosition(), vl::Vector2(0.f, 0.f));
}

// No banner is loaded or displayed here, so the size of 10 by 10 from the canvas data must survive
// half a second of frames.
TEST_F(AdWidgets, WithoutABannerTheBackdropIsLeftAlone) {
    StartAndInit();
    MakeCanvas();
    RunFor(0.5f);
    EXPECT_EQ(Rect("BannerBackdrop")->sizeDelta(), vl::Vector2(10.f, 10.f));
}

// The panel tests the MREC every 0.5 s and slides for 0.4 s. The test at 0.5 s starts the slide,
// which has reached x = 250 by 0.9 s.
TEST_F(AdWidgets, TheSpinPanelSlidesAsideWhileTheMrecShowsAndBack) {
    FakeAdsAndGame();
    recording->mrecShowing = true;
    Child("SpinPanel")->SetActive(true);
    EXPECT_EQ(recording->Count("DisplayMRec 4"), 1) << "CenterLeft";
    vl::RectTransform* panel = Rect("SpinPanel");
    RunFor(0.5f);
    RunFor(0.4f);
    EXPECT_EQ(panel->anchoredPosition(), vl::Vector2(250.f, 0.f));

    recording->mrecShowing = false;  // t = 0.9 s; the next test is at 1.0 s
    // Ends at 1.1 s, a quarter of the way into the slide that began at 1.0 s, so the panel is
    // strictly between its two positions. The next 0.35 s reach 1.45 s, past the end at 1.4 s.
    RunFor(0.2f);
    EXPECT_GT(panel->anchoredPosition().x, 0.f) << "the slide back takes 0.4 s";
    EXPECT_LT(panel->anchoredPosition().x, 250.f);
    RunFor(0.35f);
    EXPECT_EQ(panel->anchoredPosition(), vl::Vector2(0.f, 0.f));

    Child("SpinPanel")->SetActive(false);
    EXPECT_EQ(recording->Count("HideMRec"), 1);
}

// The panel is reopened at 0.25 s, so the restarted timer first tests at 0.75 s. The two checks
// fall at 0.65 s and 0.80 s, one on each side of it. A timer left over from the first opening
// would already have started the slide at 0.5 s.
TEST_F(AdWidgets, OpeningThePanelAgainKeepsOneTimerStartedAfresh) {
    FakeAdsAndGame();
    vl::GameObject* spin = Child("SpinPanel");
    spin->SetActive(true);
    RunFor(0.25f);
    spin->SetActive(false);
    spin->SetActive(true);
    recording->mrecShowing = true;
    // An earlier timer would test at 0.5 s after the first opening; the one timer tests 0.5 s after this.
    RunFor(0.4f);
    EXPECT_EQ(Rect("SpinPanel")->anchoredPosition(), vl::Vector2(0.f, 0.f));
    RunFor(0.15f);
    EXPECT_GT(Rect("SpinPanel")->anchoredPosition().x, 0.f);
    EXPECT_TRUE(spin->GetComponent<MrecControll>()->IsInvoking(MrecControll::kUpdateSpinUIPosition));
}

// Opening the panel hides the banner once and asks for an MREC, but the tab stays hidden until one
// is really showing. While none is, the banner is not hidden again, which the unchanged count of 1
// after half a second proves.
TEST_F(AdWidgets, TheMrecTabSwapsTheBannerForAnMrecAndShowsWhileOneIsUp) {
    FakeAdsAndGame();
    vl::GameObject* panel = Child("MrecPanel");
    panel->SetActive(true);
    EXPECT_EQ(recording->Count("HideBanner"), 1);
    EXPECT_EQ(recording->Count("DisplayMRec 6"), 1) << "BottomLeft";
    RunFor(0.5f);
    EXPECT_FALSE(Child("MrecPanel/Tab")->activeSelf()) << "no MREC could load";
    EXPECT_EQ(recording->Count("HideBanner"), 1);

    recording->mrecShowing = true;
    Frame();
    EXPECT_TRUE(Child("MrecPanel/Tab")->activeSelf());
    EXPECT_GE(recording->Count("HideBanner"), 2) << "held hidden every frame the MREC is up";

    panel->SetActive(false);
    // DisplayBanner must be the last call recorded, so the MREC is hidden before the banner comes
    // back.
    EXPECT_EQ(recording->calls.back(), "DisplayBanner");
    EXPECT_EQ(recording->Count("HideMRec"), 1);
}

// The completion, not the request, is what sets isTrigged. Two entries before any ad ends
// therefore make two requests, and after the first completion a third entry makes none, even
// though the second request is still pending.
TEST_F(AdWidgets, TheNativeTriggerAsksUntilItsFirstRequestCompletes) {
    FakeAdsAndGame();
    auto* trigger = Child("NativeAdTrigger")->GetComponent<ADSNativeObj>();
    // A null collider is accepted, so the trigger does not depend on who entered.
    trigger->OnTriggerEnter(nullptr);  // the player
    trigger->OnTriggerEnter(nullptr);  // a bot, before the ad ended
    EXPECT_EQ(recording->Count("ShowInter ADS_native_obj"), 2);
    recording->pending.front()();
    EXPECT_TRUE(trigger->isTrigged);
    trigger->OnTriggerEnter(nullptr);
    EXPECT_EQ(recording->Count("ShowInter ADS_native_obj"), 2);
}

}  // namespace
}  // namespace services_test
