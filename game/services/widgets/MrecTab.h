#pragma once
// MrecTab: while its panel is open the banner gives way to an MREC at the bottom left, and the tab shows
// exactly while an MREC is on screen (of either network). Closing the panel brings the banner back.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace MainGame::Services::AdsService::Widgets {

class MrecTab final : public vl::Component {
public:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    vl::Ref<vl::GameObject> mrecTab;  // editor-set: shown while the MREC is visible

private:
    void ShowTab(bool showing);
};

// An MREC of either network is on screen; false without an ad service.
bool IsAnyMrecShowing();

}  // namespace MainGame::Services::AdsService::Widgets
