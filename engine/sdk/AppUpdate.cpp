// The simulated in-app update.
#include "engine/sdk/AppUpdate.h"

#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

// Plays the store's update flow from the scenario's update settings: a call is recorded at once,
// and its result reaches the returned object later, through callbacks queued with Deliver. The two
// methods share no state here; the caller carries the AppUpdateInfo from one to the other. A
// started update lives in its AppUpdateRequest, which the queued callbacks move on while the
// caller polls it.
constexpr const char* kSdk = "update";

class SimAppUpdate final : public IAppUpdate {
public:
    std::shared_ptr<const AppUpdateInfoOperation> GetAppUpdateInfo() override {
        RecordCall(kSdk, "GetAppUpdateInfo");
        auto op = std::make_shared<AppUpdateInfoOperation>();
        const UpdateScenario& u = Scenario().update;
        // Copied now, so a scenario change before delivery does not alter this answer.
        AppUpdateInfo info{u.availability, u.priority, u.availableVersionCode};
        const AppUpdateErrorCode error = u.infoError;
        Deliver(u.infoLatency, [op, info, error] {
            RecordCallback(kSdk, "OnAppUpdateInfo",
                           std::string("availability=") + ToString(info.availability) + " priority=" +
                               std::to_string(info.updatePriority) + " error=" + ToString(error));
            // With an error the operation carries a default info, whose availability is Unknown,
            // so it allows no update type.
            op->Complete(error == AppUpdateErrorCode::NoError ? info : AppUpdateInfo{}, error);
        });
        return op;
    }

    std::shared_ptr<const AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                        const AppUpdateOptions& options) override {
        RecordCall(kSdk, "StartUpdate",
                   std::string("type=") + ToString(options.type) +
                       " allowAssetPackDeletion=" + (options.allowAssetPackDeletion ? "true" : "false"));
        auto request = std::make_shared<AppUpdateRequest>(options.type);
        // The captured shared_ptr keeps the request alive until delivery, even if the caller drops
        // its copy.
        auto end = [request](AppUpdateStatus s, AppUpdateErrorCode e) {
            RecordCallback(kSdk, "OnUpdateStatus",
                           std::string("status=") + ToString(s) + " error=" + ToString(e));
            request->Advance(s, e, true);
        };
        // Judged by the info the caller passed, not by the current scenario; the refusal goes
        // through Deliver like the other endings.
        if (!info.IsUpdateTypeAllowed(options.type)) {
            Deliver(0.0, [end] { end(AppUpdateStatus::Failed, AppUpdateErrorCode::ErrorUpdateNotAllowed); });
            return request;
        }
        const UpdateScenario& u = Scenario().update;
        if (u.updateLatency < 0.0) return request;  // stays pending
        const UpdateOutcome outcome = u.outcome;
        const AppUpdateType type = options.type;
        // With a latency of 4, Downloading is due at 2 and the ending at 4. A canceled update
        // skips this step and goes from Pending to Canceled, while a failed one passes through
        // Downloading first.
        Deliver(u.updateLatency * 0.5, [request, outcome] {
            if (outcome != UpdateOutcome::Canceled && !request->IsDone()) {
                RecordCallback(kSdk, "OnUpdateStatus", "status=Downloading");
                request->Advance(AppUpdateStatus::Downloading, AppUpdateErrorCode::NoError, false);
            }
        });
        Deliver(u.updateLatency, [end, outcome, type] {
            switch (outcome) {
                case UpdateOutcome::Completed:
                    // Either type is done at this point; a flexible update ends at Downloaded.
                    end(type == AppUpdateType::Immediate ? AppUpdateStatus::Installed
                                                         : AppUpdateStatus::Downloaded,
                        AppUpdateErrorCode::NoError);
                    break;
                case UpdateOutcome::Canceled:
                    end(AppUpdateStatus::Canceled, AppUpdateErrorCode::ErrorUserCanceled);
                    break;
                case UpdateOutcome::Failed:
                    end(AppUpdateStatus::Failed, AppUpdateErrorCode::ErrorUpdateFailed);
                    break;
            }
        });
        return request;
    }
};

}  // namespace

std::unique_ptr<IAppUpdate> MakeAppUpdate() { return std::make_unique<SimAppUpdate>(); }

}  // namespace vl::sdk_detail
