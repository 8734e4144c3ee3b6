/*
 * Obtains review information from the store at start and holds it until RateAndReview spends it on
 * a review flow. Both store operations run in coroutines that look once a frame whether they are
 * done. Opening the store page is a separate path that needs no such information.
 */
#include "game/services/platform/InAppReviewService.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/StorePage.h"

namespace MainGame::Services::Review {

VL_COMPONENT(InAppReviewService);

void InAppReviewService::Initial() {
    instance = vl::Ref<IAppReviewService>(this);
    vl::StartCoroutine(this, RequestReview());
}

void InAppReviewService::OnDestroy() {
    // Clears the slot only while it still points here, so a service published later is not unset
    // by this one's end.
    if (instance.get() == this) instance = {};
}

vl::Routine InAppReviewService::RequestReview() {
    // LaunchReview uses this pointer without a test. That holds because it starts only when
    // information is held, and this routine stores information only after setting the pointer.
    if (!_reviewManager) _reviewManager = &vl::Sdk::Review();
    std::shared_ptr<const vl::ReviewInfoOperation> request = _reviewManager->RequestReviewFlow();
    while (!request->IsDone()) co_await vl::NextFrame{};
    if (request->Error() != vl::ReviewErrorCode::NoError) {
        vl::LogWarningFormat("InAppReviewService: the review flow could not be prepared: {}",
                             vl::ToString(request->Error()));
        co_return;
    }
    _playReviewInfo = request->Result();
}

// `notShowRate` runs inside this call, and only when no information is held: the request failed,
// is still pending or its result was used. A flow that fails later is logged and does not reach
// it.
void InAppReviewService::RateAndReview(std::function<void()> notShowRate) {
    if (!_playReviewInfo) {
        if (notShowRate) notShowRate();
        return;
    }
    // The information is single-use: taken now, so a second call made while this flow runs finds none.
    vl::ReviewInfo info = *_playReviewInfo;
    _playReviewInfo.reset();
    vl::StartCoroutine(this, LaunchReview(info));
}

vl::Routine InAppReviewService::LaunchReview(vl::ReviewInfo info) {
    std::shared_ptr<const vl::ReviewFlowOperation> flow = _reviewManager->LaunchReviewFlow(info);
    while (!flow->IsDone()) co_await vl::NextFrame{};
    if (flow->Error() != vl::ReviewErrorCode::NoError) {
        vl::LogWarningFormat("InAppReviewService: the review flow ended with {}",
                             vl::ToString(flow->Error()));
    }
}

void InAppReviewService::OpenStoreReview() {
    _isRating = true;
    vl::IStorePage& store = vl::Sdk::Store();
    store.OpenURL(std::string(kStoreUrlPrefix) + store.ApplicationIdentifier());
}

}  // namespace MainGame::Services::Review
