/*
 * Runs app-open ads and banner views of the second ad network against the scripted scenario,
 * checking their events, error numbers and recorded calls. The fixture declares one unit of each
 * kind, and tests that need particular outcomes queue them before loading. Loads, shows and taps
 * are followed by stepping simulated frames, because their events arrive as time passes and not
 * inside the call. Handlers write labels into the shared `seen` list, so a handler has to be
 * subscribed before the action whose events it should record.
 */
#include "engine/sdk/SecondAdNetwork.h"

#include <gmock/gmock.h>

#include "SdkTestSupport.h"

namespace vl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kOpen = "sn-app/1";
constexpr const char* kView = "sn-app/2";

class SecondAdNetworkTest : public SdkTest {
protected:
    void SetUp() override {
        // The base must run first: it resets the engine and with it the SDKs, which would wipe
        // units declared earlier.
        SdkTest::SetUp();
        Sdk::Script().DeclareUnit(kOpen, AdFormat::AppOpen, AdNetworkSdk::SecondNetwork);
        Sdk::Script().DeclareUnit(kView, AdFormat::Banner, AdNetworkSdk::SecondNetwork);
    }
    static ISecondAdNetwork& net() { return Sdk::SecondNetwork(); }

    // Loads an app-open ad and steps until its callback came.
    std::shared_ptr<AppOpenAd> LoadOpenAd() {
        // Stays null if no callback came, which is why callers assert on the result before using
        // it. The callback writes to this local by reference, so the Run below has to outlast the
        // load latency in force.
        std::shared_ptr<AppOpenAd> ad;
        net().LoadAppOpenAd(kOpen, {}, [&](std::shared_ptr<AppOpenAd> a, const AdError* e) {
            EXPECT_EQ(e, nullptr);
            ad = std::move(a);
        });
        Run(2.0);
        return ad;
    }
    // Turns the ad's events into labels. Payments and failures carry their number, so one
    // comparison of names checks both the order and the values.
    void Watch(AppOpenAd& ad) {
        Keep(ad.OnAdFullScreenContentOpened.Subscribe([this] { Saw("opened"); }));
        Keep(ad.OnAdImpressionRecorded.Subscribe([this] { Saw("impression"); }));
        Keep(ad.OnAdPaid.Subscribe(
            [this](const AdValue& v) { Saw("paid:" + std::to_string(v.valueMicros)); }));
        Keep(ad.OnAdClicked.Subscribe([this] { Saw("clicked"); }));
        Keep(ad.OnAdFullScreenContentClosed.Subscribe([this] { Saw("closed"); }));
        Keep(ad.OnAdFullScreenContentFailed.Subscribe(
            [this](const AdError& e) { Saw("failed:" + std::to_string(e.code)); }));
    }
    // Moves the connection into the fixture, where it outlives the locals of the helper or test
    // that subscribed.
    void Keep(Connection c) { connections.push_back(std::move(c)); }
    std::vector<Connection> connections;
};

TEST_F(SecondAdNetworkTest, AppOpenAdLoadsOnceAndShowsItsScriptInOrder) {
    AdLoadOutcome fill;
    fill.latency = 0.4;
    fill.network = "Lanternfish";
    // AdValue counts in millionths: 0.0015 * 1,000,000 = 1500, hence "paid:1500" below.
    fill.revenue = 0.0015;
    Sdk::Script().Unit(kOpen)->loads.push_back(fill);
    AdShowScript show;
    show.latency = 0.1;
    // The click at 0.5 s falls inside the 2.0 s the ad is open, so "clicked" has to come before
    // "closed".
    show.clickAt = 0.5;
    show.duration = 2.0;
    Sdk::Script().Unit(kOpen)->shows.push_back(show);

    int callbacks = 0;
    std::shared_ptr<AppOpenAd> ad;
    net().LoadAppOpenAd(kOpen, {}, [&](std::shared_ptr<AppOpenAd> a, const AdError*) {
        ++callbacks;
        ad = std::move(a);
    });
    EXPECT_EQ(callbacks, 0);
    Run(3.0);
    ASSERT_EQ(callbacks, 1);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->GetResponseInfo().loadedAdapterResponseInfo.adSourceName, "Lanternfish");
    EXPECT_TRUE(ad->CanShowAd());

    Watch(*ad);
    ad->Show();
    // The ad is used up as soon as Show is called, before its first event; the next check confirms
    // that no event has been delivered yet.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(seen.empty());
    Run(5.0);
    EXPECT_THAT(SeenNames(), ElementsAre("opened", "impression", "paid:1500", "clicked", "closed"));

    // The handlers from Watch are still attached, so the refusal arrives as a failure event one
    // frame later.
    ad->Show();  // an ad shows once
    Step();
    EXPECT_EQ(Count("failed:" + std::to_string(SecondNetworkError::kAdAlreadyUsed)), 1);
}

TEST_F(SecondAdNetworkTest, AnAppOpenAdExpires) {
    Sdk::Script().ads.appOpenExpirySeconds = 10.0;
    auto ad = LoadOpenAd();
    ASSERT_TRUE(ad);
    // LoadOpenAd has already used 2 s. After this run 9 s have passed since the request, within
    // the limit of 10; after the next one 11 s have passed. The ad is then over age as long as its
    // load took less than 1 s.
    Run(7.0);
    EXPECT_TRUE(ad->CanShowAd());
    Run(2.0);
    EXPECT_FALSE(ad->CanShowAd());
    Watch(*ad);
    // An expired ad that was not shown reports kAdNotReady, as distinct from kAdAlreadyUsed for a
    // second Show.
    ad->Show();
    Step();
    EXPECT_THAT(SeenNames(), ElementsAre("failed:" + std::to_string(SecondNetworkError::kAdNotReady)));
}

TEST_F(SecondAdNetworkTest, DestroyingTheAdInItsCloseHandlerEndsIt) {
    auto ad = LoadOpenAd();
    ASSERT_TRUE(ad);
    Watch(*ad);
    // Runs after Watch's handler for the same event and destroys the ad while that event is still
    // being delivered. The local shared_ptr keeps the object itself alive, so it can still be
    // queried afterwards.
    Keep(ad->OnAdFullScreenContentClosed.Subscribe([&] { ad->Destroy(); }));
    ad->Show();
    Run(10.0);
    EXPECT_EQ(Count("closed"), 1);
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(SecondAdNetworkTest, LoadFailuresCarryTheScriptedNumber) {
    AdLoadOutcome noFill;
    noFill.fill = false;
    noFill.errorCode = SecondNetworkError::kNoFill;
    noFill.latency = kSdkNever;
    Sdk::Script().Unit(kOpen)->loads = {noFill};
    // The list above holds its own copy, so this change affects just the second entry: the first
    // load stays unanswered and the second fails after 0.2 s.
    noFill.latency = 0.2;
    Sdk::Script().Unit(kOpen)->loads.push_back(noFill);

    std::vector<int> codes;
    // Records -1 for an ad, which would show up as a mismatch, and reads the error only when there
    // is no ad.
    auto record = [&](std::shared_ptr<AppOpenAd> a, const AdError* e) { codes.push_back(a ? -1 : e->code); };
    net().LoadAppOpenAd(kOpen, {}, record);  // never answers
    net().LoadAppOpenAd(kOpen, {}, record);
    net().LoadAppOpenAd("sn-app/unknown", {}, record);
    Run(60);
    // The unknown unit was requested last but answers first, because it does not wait for the 0.2
    // s scripted failure. The unanswered load adds nothing even after 60 s.
    EXPECT_THAT(codes, ElementsAre(SecondNetworkError::kInvalidAdUnit, SecondNetworkError::kNoFill));
}

TEST_F(SecondAdNetworkTest, OfflineLoadsFailAfterTheNextLoadsLatencyWithoutUsingTheScript) {
    AdLoadOutcome fill;
    fill.latency = 0.5;
    fill.network = "Scripted";
    Sdk::Script().Unit(kOpen)->loads.push_back(fill);
    Sdk::SetReachability(Reachability::NotReachable);
    std::vector<std::string> answers;
    auto record = [&](std::shared_ptr<AppOpenAd> a, const AdError* e) {
        answers.push_back(a ? a->GetResponseInfo().loadedAdapterResponseInfo.adSourceName
                            : std::to_string(e->code));
    };
    net().LoadAppOpenAd(kOpen, {}, record);
    // Three frames of 0.1 s stay short of the 0.5 s latency; three more bring the total to 0.6 s
    // and past it.
    Run(0.3);
    EXPECT_TRUE(answers.empty()) << "the failure takes as long as the load would have";
    Run(0.3);
    EXPECT_THAT(answers, ElementsAre(std::to_string(SecondNetworkError::kNetworkError)));
    Sdk::SetReachability(Reachability::ReachableViaLocalAreaNetwork);
    // The scripted fill is still there to answer this online load, which its network name
    // "Scripted" proves.
    net().LoadAppOpenAd(kOpen, {}, record);
    Run(1.0);
    EXPECT_THAT(answers, ElementsAre(std::to_string(SecondNetworkError::kNetworkError), "Scripted"));
}

TEST_F(SecondAdNetworkTest, LoadCallsRecordTheRequestExtras) {
    AdRequest request;
    request.extras = {{"collapsible", "bottom"}};
    net().LoadAppOpenAd(kOpen, request, {});
    // No frame is run in this test: the calls are recorded when made, and the record remains after
    // the temporary view handle is gone.
    net().CreateBannerView(kView, AdSize::AnchoredAdaptive(), AdPosition::Bottom)->LoadAd(request);
    std::vector<std::string> details;
    for (const SdkCall& c : Sdk::Calls()) {
        if (c.name == "LoadAppOpenAd" || c.name == "BannerView.LoadAd")
            details.push_back(c.name + " " + c.detail);
    }
    EXPECT_THAT(details, ElementsAre("LoadAppOpenAd unit=sn-app/1 extra.collapsible=\"bottom\"",
                                     "BannerView.LoadAd unit=sn-app/2 extra.collapsible=\"bottom\""));
}

TEST_F(SecondAdNetworkTest, CollapsibleBannerShowsWhenLoadedAndPays) {
    auto view = net().CreateBannerView(kView, AdSize::AnchoredAdaptive(), AdPosition::Bottom);
    Keep(view->OnBannerAdLoaded.Subscribe([this] { Saw("loaded"); }));
    Keep(view->OnAdPaid.Subscribe([this](const AdValue&) { Saw("paid"); }));
    Keep(view->OnAdClicked.Subscribe([this] { Saw("clicked"); }));
    AdRequest request;
    request.extras["collapsible"] = "bottom";
    view->LoadAd(request);
    Run(1.0);
    // "paid" appears without a call to Show, so the view became visible by itself once loaded.
    EXPECT_THAT(SeenNames(), ElementsAre("loaded", "paid"));
    EXPECT_FLOAT_EQ(view->GetWidthInPixels(), 1080.f);
    EXPECT_TRUE(Sdk::TapAdView(kView));
    Step();
    EXPECT_EQ(Count("clicked"), 1);
    bool recorded = false;
    for (const auto& c : Sdk::Calls())
        recorded |= c.name == "BannerView.LoadAd" &&
                    c.detail.find("extra.collapsible=\"bottom\"") != std::string::npos;
    EXPECT_TRUE(recorded);
}

TEST_F(SecondAdNetworkTest, AHiddenMRecViewPaysOnlyOnceShown) {
    auto view = net().CreateBannerView(kView, AdSize::MediumRectangle(), AdPosition::Bottom);
    Keep(view->OnAdPaid.Subscribe([this](const AdValue&) { Saw("paid"); }));
    view->LoadAd({});
    // Hidden before any frame has run, so the load has yet to finish; hiding does not cancel it.
    view->Hide();  // load and keep hidden
    Run(2.0);
    EXPECT_TRUE(view->IsLoaded());
    EXPECT_EQ(Count("paid"), 0);
    view->Show();
    Step();
    EXPECT_EQ(Count("paid"), 1);
    // Sizes are in density-independent units at 160 dpi. A medium rectangle is 250 high, so at 420
    // dpi it measures 250 * 420 / 160 = 656.25 pixels.
    EXPECT_FLOAT_EQ(view->GetHeightInPixels(), 250.f * 420.f / 160.f);
    view->Destroy();
    EXPECT_FALSE(Sdk::TapAdView(kView));
}

TEST_F(SecondAdNetworkTest, ADroppedViewHearsNothing) {
    int loaded = 0;
    {
        // The handle goes out of scope with the load still pending, while the connection is kept
        // by the fixture. A count of 0 therefore comes from dropping the view, not from losing the
        // handler.
        auto view = net().CreateBannerView(kView, AdSize::Banner(), AdPosition::Top);
        Keep(view->OnBannerAdLoaded.Subscribe([&] { ++loaded; }));
        view->LoadAd({});
    }
    Run(2.0);
    EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace vl::testing
