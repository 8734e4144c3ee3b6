#pragma once
// InAppReviewService: the store's in-app review, prefetched once per run when the service starts, and
// the store page opened for rating. A persistent service (template "Services/InAppReviewService", in the
// boot loader's list after audio).
//
// `_isRating` is set before the store page opens; the resume manager clears it when the player comes
// back, so that return is not taken for a resume.
#include <functional>
#include <memory>
#include <optional>

#include "engine/async/Routine.h"
#include "engine/sdk/AppReview.h"
#include "game/foundation/framework/Singleton.h"
#include "game/foundation/ports/IAppReviewService.h"

namespace MainGame::Services::Review {

class InAppReviewService final : public Utils::Singleton<InAppReviewService>,
                                 public Interfaces::IAppReviewService {
public:
    static constexpr const char* kStoreUrlPrefix = "market://details?id=";

    // Publishes `instance` and starts the prefetch.
    void Initial() override;
    void OnDestroy() override;

    void RateAndReview(std::function<void()> notShowRate) override;
    void OpenStoreReview() override;
    bool IsRating() override { return _isRating; }
    void SetRating(bool isRating) override { _isRating = isRating; }

    // The prefetched information is held (and not used yet).
    bool HasReviewInfo() const { return _playReviewInfo.has_value(); }

private:
    vl::Routine RequestReview();
    vl::Routine LaunchReview(vl::ReviewInfo info);

    bool _isRating = false;
    vl::IAppReview* _reviewManager = nullptr;
    std::optional<vl::ReviewInfo> _playReviewInfo;
};

}  // namespace MainGame::Services::Review
