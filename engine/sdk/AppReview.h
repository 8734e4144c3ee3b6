#pragma once
// The store's in-app review: request the review information, then launch the flow with it once.
#include <cstdint>
#include <memory>

#include "engine/sdk/SdkOperation.h"
#include "engine/sdk/SdkTypes.h"

namespace vl {

// A single-use token for one review flow.
struct ReviewInfo {
    std::uint64_t id = 0;  // 0: none
};

struct ReviewFlowResult {};

using ReviewInfoOperation = SdkOperation<ReviewInfo, ReviewErrorCode>;
using ReviewFlowOperation = SdkOperation<ReviewFlowResult, ReviewErrorCode>;

class IAppReview {
public:
    virtual ~IAppReview() = default;
    virtual std::shared_ptr<const ReviewInfoOperation> RequestReviewFlow() = 0;
    // An info that is empty or already used ends with ErrorInvalidRequest.
    virtual std::shared_ptr<const ReviewFlowOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace vl
