/*
 * Takes the player from consent to the lobby in one chain: Initial asks for consent, OnConsentDone
 * starts the ad service and then LoadSync, and LoadSync lets LoadRoutine run on its own. The
 * routine and Update meet in _value: the routine writes the load's progress there about every 200
 * ms, and Update eases the bar towards it each frame. After each wait the routine tests its
 * reference to the screen before going on.
 */
#include "game/services/ads/LoadingScreen.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/Sdk.h"
#include "engine/text/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/tools/GameLogger.h"
#include "game/foundation/tools/ToolUtils.h"
#include "game/services/ads/OpenAdsManager.h"
#include "game/services/analytics/IAnalyticsService.h"

namespace MainGame::UI {

VL_COMPONENT(LoadingScreen, fields.Add("loadingSlider", &LoadingScreen::loadingSlider)
                                .Add("loadingText", &LoadingScreen::loadingText)
                                .Add("menuScene", &LoadingScreen::menuScene));

using Controllers::Interfaces::IGameManager;
using Services::AdsService::Manager::OpenAdsState;
using Services::Interfaces::IAdService;
using Services::Interfaces::IAnalyticsService;
using Services::Interfaces::IGameTrackingService;

void LoadingScreen::Initial() {
    // A source set before Initial is kept. The default is a function, not a pointer, so the
    // app-open manager is not asked for until the routine needs it.
    if (!openAdsSource) openAdsSource = [] { return &OpenAdsManager::Instance(); };
    CheckInitUmp();
}

void LoadingScreen::CheckInitUmp() {
    vl::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    // The answers can arrive after the screen is destroyed, so both callbacks hold this reference
    // and test it instead of capturing this.
    vl::Ref<LoadingScreen> self(this);
    vl::Sdk::Consent().Update(request, [self](const vl::FormError* updateError) {
        if (!self) return;
        if (updateError) {
            vl::LogWarningFormat("LoadingScreen: the consent update failed ({}); the boot goes on",
                                 updateError->message);
            self->OnConsentDone();
            return;
        }
        // Whatever the form reports (accepted, declined, dismissed, failed), the boot goes on.
        vl::Sdk::Consent().LoadAndShowConsentFormIfRequired([self](const vl::FormError* formError) {
            if (!self) return;
            if (formError)
                vl::LogWarningFormat("LoadingScreen: the consent form failed ({}); the boot goes on",
                                     formError->message);
            self->OnConsentDone();
        });
    });
}

void LoadingScreen::OnConsentDone() {
    // A second consent request (CheckInitUmp) ends here too; the SDK and the routine start once.
    if (consentDone_) return;
    consentDone_ = true;
    if (IAdService* ads = IAdService::instance.get())
        ads->InitAdService();
    else
        vl::LogErrorFormat("LoadingScreen: no ad service; the ad SDK is not started");
    LoadSync();
}

void LoadingScreen::LoadSync() {
    if (routineStarted_) {
        vl::LogWarningFormat("LoadingScreen.LoadSync: the boot routine already ran; not started again");
        return;
    }
    routineStarted_ = true;
    LoadRoutine(vl::Ref<LoadingScreen>(this)).Forget();
}

LoadingScreen::OpenAdsManager* LoadingScreen::FindOpenAds() const {
    return openAdsSource ? openAdsSource() : nullptr;
}

vl::Task<void> LoadingScreen::LoadRoutine(vl::Ref<LoadingScreen> self) {
    self->gameObject()->SetActive(true);
    // Taken before the wait for remote configuration, so that wait counts towards the hold: if it
    // uses 2 s, about 8 s remain for the ad.
    const std::int64_t start = Services::Utils::ToolUtils::GetCurrentUnixTimestampSeconds();

    if (IAnalyticsService* remote = IAnalyticsService::instance.get()) {
        int waits = 0;
        while (!remote->IsAvailable() && waits < kMaxRemoteWaits) {
            co_await vl::Delay(kWaitMs);
            if (!self) co_return;
            ++waits;
            remote = IAnalyticsService::instance.get();
            if (!remote) break;
            Services::Utils::GameLogger::Log(vl::Format("Event tracking init {0}", remote->IsAvailable()));
        }
    } else {
        // Nothing would ever become available: waiting would only delay the boot.
        vl::LogWarningFormat("LoadingScreen: no remote-configuration service; no wait for it");
    }

    std::shared_ptr<IGameTrackingService> tracking = IGameTrackingService::Instance;
    if (tracking)
        tracking->LoadingStart();
    else
        vl::LogWarningFormat("LoadingScreen: no game tracking; \"loading_start\" not sent");

    OpenAdsManager* openAds = self->FindOpenAds();
    if (openAds)
        openAds->LoadAndShowIfAvailable(false, nullptr);
    else
        vl::LogWarningFormat("LoadingScreen: no app-open manager; the lobby is not held for an app-open ad");

    self->_value = 0.f;
    std::shared_ptr<vl::AsyncOperation> load = vl::SceneManager::LoadSceneAsync(self->menuScene);
    // With activation held the load stops at 0.9 instead of reaching 1, which is why the loop
    // below tests for 0.9.
    if (load) load->set_allowSceneActivation(false);
    if (!load || !load->error().empty())
        vl::LogErrorFormat("LoadingScreen: the lobby scene \"{}\" cannot be loaded{}{}", self->menuScene,
                           load ? ": " : "", load ? load->error() : std::string());

    while (true) {
        co_await vl::Delay(kWaitMs);
        if (!self) co_return;
        // No load object counts as finished; a progress of 0 would keep the loop from ever ending.
        self->_value = load ? load->progress() : 1.f;
        const std::int64_t now = Services::Utils::ToolUtils::GetCurrentUnixTimestampSeconds();
        openAds = self->FindOpenAds();
        const bool adDone = !openAds || openAds->openAdsState != OpenAdsState::Loading;
        // The load must be ready in both cases; the clock only overrules the ad. With start at 100
        // and the ad still Loading, 110 gives 10, which is not more than 10, and holds; 111
        // releases.
        if (self->_value >= 0.9f && (now - start > kMaxHoldSeconds || adDone)) break;
    }

    tracking = IGameTrackingService::Instance;
    if (tracking) tracking->LoadingEnd(0.f);
    // Comes before the activation, so a start-up ad that finishes loading late is turned away by
    // ShowAOA and does not cover the lobby.
    if (openAds) openAds->DontShowOpenAds = true;
    if (load) load->set_allowSceneActivation(true);

    // Gives the lobby time to come up: the game manager looked up below belongs to the new scene.
    co_await vl::Delay(kWaitMs);
    if (!self) co_return;
    self->gameObject()->SetActive(false);
    self->routineEnded_ = true;

    if (IGameManager* game = IGameManager::Instance.get())
        game->LoadAds();
    else
        vl::LogErrorFormat(
            "LoadingScreen: no game manager in the scene \"{}\"; the ad formats are not loaded",
            vl::SceneManager::GetActiveScene()->name());
}

void LoadingScreen::Update() {
    vl::Slider* slider = loadingSlider.get();
    const float bar = slider ? slider->value() : bar_;
    // Moves a share of the remaining distance. From 0.5 towards 0.9 with a 0.02 s frame the share
    // is 0.1, giving 0.54, shown as 54%. The clamp makes a frame of 0.2 s or longer land on the
    // target instead of passing it.
    bar_ = bar + (_value - bar) * std::clamp(vl::Time::deltaTime() * kBarSpeed, 0.f, 1.f);
    if (slider) slider->set_value(bar_);
    if (vl::Text* text = loadingText.get()) text->set_text(vl::Format("{0:0}%", bar_ * 100.f));
}

}  // namespace MainGame::UI
