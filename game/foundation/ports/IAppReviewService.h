#pragma once
// IAppReviewService: the store's in-app review and the store page opened for rating. The review service
// publishes itself in `instance` when it starts; callers treat an empty slot as "no review service": no
// review flow, no store visit pending.
//
// The slot lives on the interface so callers (the star-rating popup, the resume manager) need this header
// alone; the service class inherits it. Do not redeclare it there.
#include <functional>

#include "engine/core/Object.h"

namespace MainGame::Services::Interfaces {

class IAppReviewService {
public:
    inline static vl::Ref<IAppReviewService> instance;

    virtual ~IAppReviewService() = default;

    // Launches the prefetched review flow once; without one, `notShowRate` runs (if given).
    virtual void RateAndReview(std::function<void()> notShowRate) = 0;
    // Marks a store visit for rating as pending, then opens the game's store page.
    virtual void OpenStoreReview() = 0;
    // A store visit for rating is pending: the player has not come back from the store page yet.
    virtual bool IsRating() = 0;
    virtual void SetRating(bool isRating) = 0;
};

}  // namespace MainGame::Services::Interfaces
