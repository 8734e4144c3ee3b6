// The simulated in-app review.
#include "engine/sdk/AppReview.h"

#include <set>

#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

// Simulates a review in two steps: a request hands out a numbered info, and a launch spends it.
// Both return their operation at once and complete it inside the callback given to Deliver. The id
// counter and the set of spent ids link the two steps.
constexpr const char* kSdk = "review";

class SimAppReview final : public IAppReview {
public:
    std::shared_ptr<const ReviewInfoOperation> RequestReviewFlow() override {
        RecordCall(kSdk, "RequestReviewFlow");
        auto op = std::make_shared<ReviewInfoOperation>();
        const ReviewScenario& r = Scenario().review;
        const ReviewErrorCode error = r.requestError;
        // Only a successful request takes a number: success, failure, success gives ids 1, 0, 2.
        const ReviewInfo info{error == ReviewErrorCode::NoError ? ++nextId_ : 0};
        Deliver(r.requestLatency, [op, info, error] {
            RecordCallback(kSdk, "OnReviewInfo", std::string("error=") + ToString(error));
            op->Complete(info, error);
        });
        return op;
    }

    std::shared_ptr<const ReviewFlowOperation> LaunchReviewFlow(const ReviewInfo& info) override {
        RecordCall(kSdk, "LaunchReviewFlow", "info=" + std::to_string(info.id));
        auto op = std::make_shared<ReviewFlowOperation>();
        // The order matters: insert runs only for an id already issued, so a launch with 3 while
        // nextId_ is 2 leaves 3 unspent. Launching 2 twice fails the second time, even if the
        // first ended in launchError.
        const bool valid = info.id != 0 && info.id <= nextId_ && used_.insert(info.id).second;
        const ReviewErrorCode error =
            valid ? Scenario().review.launchError : ReviewErrorCode::ErrorInvalidRequest;
        Deliver(valid ? Scenario().review.launchLatency : 0.0, [op, error] {
            RecordCallback(kSdk, "OnReviewFlowEnded", std::string("error=") + ToString(error));
            op->Complete({}, error);
        });
        return op;
    }

private:
    std::uint64_t nextId_ = 0;
    std::set<std::uint64_t> used_;
};

}  // namespace

std::unique_ptr<IAppReview> MakeAppReview() { return std::make_unique<SimAppReview>(); }

}  // namespace vl::sdk_detail
