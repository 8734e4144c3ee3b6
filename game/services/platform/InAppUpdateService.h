#pragma once
// InAppUpdateService: asks the store, once each time it starts, whether an update is available, and
// starts it: immediate for a priority above 3, else flexible (asset packs may be deleted either way).
// Android only; elsewhere it does nothing. Placed on an object of the boot scene.
#include <memory>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/sdk/AppUpdate.h"

namespace MainGame::Services::Update {

class InAppUpdateService final : public vl::Component {
public:
    static constexpr int kImmediatePriorityAbove = 3;

    void Awake() override;
    void Start() override;

    // The update this component started; null before (or when none was).
    const std::shared_ptr<const vl::AppUpdateRequest>& updateRequest() const { return updateRequest_; }

private:
    vl::Routine CheckForUpdate();
    vl::Routine StartImmediateUpdate(vl::AppUpdateInfo info);
    vl::Routine StartFlexibleUpdate(vl::AppUpdateInfo info);

    vl::IAppUpdate* appUpdateManager = nullptr;
    std::shared_ptr<const vl::AppUpdateRequest> updateRequest_;
};

}  // namespace MainGame::Services::Update
