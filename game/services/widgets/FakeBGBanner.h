#pragma once
// FakeBGBanner: a backdrop strip behind the mediation banner, across the top of its canvas and as tall
// as the banner. It follows the banner's layout every frame the banner has a height, and re-lays itself
// when the banner reloads.
#include <string>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace MainGame::Services::AdsService::Widgets {

class FakeBGBanner final : public vl::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnBannerLoaded(const std::string& adUnitId, const vl::AdInfo& adInfo);
    // Centres the backdrop on the banner's layout (screen width, banner height), in canvas units.
    void UpdateBackground();
    // The backdrop anchored to the canvas's top edge, full width, the banner's height in canvas units.
    void Handle();
    void Set(vl::Color color);  // nothing: the backdrop keeps its own colour
    void Show();
    void Hide();

    std::string bannerAdUnitId;   // from the SDK configuration record at the first update
    vl::Ref<vl::Image> bannerBg;  // editor-set: the backdrop
    vl::Ref<vl::Canvas> canvas;   // editor-set

private:
    vl::Connection bannerLoaded_;
    bool configRead_ = false;
};

}  // namespace MainGame::Services::AdsService::Widgets
