/*
 * Asks the store for update information and, when an update is available, starts it and waits
 * until the request is done. Awake obtains the store interface that Start needs before it launches
 * the check. CheckForUpdate then awaits one of the two update routines, both of which leave their
 * request in a shared member for readers of updateRequest().
 */
#include "game/services/platform/InAppUpdateService.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/Sdk.h"

namespace MainGame::Services::Update {

VL_COMPONENT(InAppUpdateService);

namespace {
bool OnAndroid() { return vl::Application::platform() == vl::RuntimePlatform::Android; }
}  // namespace

void InAppUpdateService::Awake() {
    if (OnAndroid()) appUpdateManager = &vl::Sdk::Update();
}

void InAppUpdateService::Start() {
    if (OnAndroid() && appUpdateManager) vl::StartCoroutine(this, CheckForUpdate());
}

vl::Routine InAppUpdateService::CheckForUpdate() {
    std::shared_ptr<const vl::AppUpdateInfoOperation> infoOperation = appUpdateManager->GetAppUpdateInfo();
    while (!infoOperation->IsDone()) co_await vl::NextFrame{};
    // The result is read only after this test; a failed query is logged and not repeated by this
    // routine.
    if (infoOperation->Error() != vl::AppUpdateErrorCode::NoError) {
        vl::LogErrorFormat("Check update error {}", vl::ToString(infoOperation->Error()));
        co_return;
    }
    const vl::AppUpdateInfo info = infoOperation->Result();
    if (info.availability != vl::UpdateAvailability::UpdateAvailable) co_return;
    // The comparison is strict: priority 4 takes the immediate path, priority 3 the flexible one.
    if (info.updatePriority > kImmediatePriorityAbove) {
        co_await StartImmediateUpdate(info);
    } else {
        co_await StartFlexibleUpdate(info);
    }
}

vl::Routine InAppUpdateService::StartImmediateUpdate(vl::AppUpdateInfo info) {
    updateRequest_ =
        appUpdateManager->StartUpdate(info, vl::AppUpdateOptions::ImmediateAppUpdateOptions(true));
    // The local copy shares ownership, so the request being polled stays alive even if the member
    // is given another one.
    std::shared_ptr<const vl::AppUpdateRequest> request = updateRequest_;
    while (!request->IsDone()) co_await vl::NextFrame{};
}

vl::Routine InAppUpdateService::StartFlexibleUpdate(vl::AppUpdateInfo info) {
    updateRequest_ =
        appUpdateManager->StartUpdate(info, vl::AppUpdateOptions::FlexibleAppUpdateOptions(true));
    std::shared_ptr<const vl::AppUpdateRequest> request = updateRequest_;
    // No install step follows: a downloaded flexible update is installed by the store on the next start.
    while (!request->IsDone()) co_await vl::NextFrame{};
}

}  // namespace MainGame::Services::Update
