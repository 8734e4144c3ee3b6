/*
 * Keeps a backdrop image sized to the mediation banner, dividing screen measurements by the canvas
 * scale factor to get canvas units. Update reads the ad unit id once from the configuration
 * record; until it has one, load events and layout polling have no effect. From then on Update
 * lays the strip out through Handle while the banner reports a height, and a load event for the
 * same unit goes through UpdateBackground.
 */
#include "game/services/widgets/FakeBGBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/foundation/ports/SDKConfigSetting.h"

namespace MainGame::Services::AdsService::Widgets {

VL_COMPONENT(FakeBGBanner,
             fields.Add("bannerBg", &FakeBGBanner::bannerBg).Add("canvas", &FakeBGBanner::canvas));

void FakeBGBanner::OnEnable() {
    // The callback captures this component's bare pointer, so the connection is kept for OnDisable
    // to cut.
    bannerLoaded_ = vl::Sdk::Ads().Banner.OnAdLoadedEvent.Subscribe(
        this,
        [this](const std::string& adUnitId, const vl::AdInfo& adInfo) { OnBannerLoaded(adUnitId, adInfo); });
}

void FakeBGBanner::OnDisable() { bannerLoaded_.Disconnect(); }

void FakeBGBanner::OnBannerLoaded(const std::string& adUnitId, const vl::AdInfo& /*adInfo*/) {
    if (!bannerAdUnitId.empty() && adUnitId == bannerAdUnitId) UpdateBackground();
}

void FakeBGBanner::UpdateBackground() {
    vl::Image* image = bannerBg.get();
    vl::Canvas* holder = canvas.get();
    if (!image || !holder) return;
    const float s = holder->scaleFactor();
    // Negated so that a NaN scale is turned away along with zero and negative ones, before the
    // divisions below.
    if (!(s > 0.f)) return;
    const vl::Rect layout = vl::Sdk::Ads().GetBannerLayout(bannerAdUnitId);
    const float w = static_cast<float>(vl::Screen::width());
    vl::RectTransform* rt = image->rectTransform();
    rt->set_sizeDelta({w / s, layout.height / s});
    rt->set_anchoredPosition({w / s * 0.5f, (layout.yMin() + layout.height * 0.5f) / s});
}

void FakeBGBanner::Update() {
    if (!configRead_) {
        // Set before the load, so a missing record is logged once and not on every frame.
        configRead_ = true;
        if (std::shared_ptr<const SDKConfigSetting> config = SDKConfigSetting::Load()) {
            bannerAdUnitId = config->BannerAdUnitId;
        } else {
            vl::LogErrorFormat("FakeBGBanner: no record \"{}\"; the backdrop stays as it is",
                               SDKConfigSetting::kResourcePath);
        }
    }
    if (bannerAdUnitId.empty()) return;
    if (vl::Sdk::Ads().GetBannerLayout(bannerAdUnitId).height > 0.f) Handle();
}

void FakeBGBanner::Handle() {
    vl::Image* image = bannerBg.get();
    if (bannerAdUnitId.empty() || !image) return;
    vl::Canvas* holder = image->GetComponentInParent<vl::Canvas>();
    const float s = holder ? holder->scaleFactor() : 1.f;
    if (!(s > 0.f)) return;
    const vl::Rect layout = vl::Sdk::Ads().GetBannerLayout(bannerAdUnitId);
    vl::RectTransform* rt = image->rectTransform();
    // With the anchors stretched along the top edge, a width delta of 0 means the parent's full
    // width. A layout height of 150 at scale 1.5 gives a strip 100 units high.
    rt->set_anchorMin({0.f, 1.f});
    rt->set_anchorMax({1.f, 1.f});
    rt->set_pivot({0.5f, 1.f});
    rt->set_sizeDelta({0.f, layout.height / s});
    rt->set_anchoredPosition({0.f, 0.f});
}

void FakeBGBanner::Set(vl::Color /*color*/) {}
void FakeBGBanner::Show() { gameObject()->SetActive(true); }
void FakeBGBanner::Hide() { gameObject()->SetActive(false); }

}  // namespace MainGame::Services::AdsService::Widgets
