#pragma once
// The store's in-app update: ask whether an update is available, then start it.
#include <memory>

#include "engine/sdk/SdkOperation.h"
#include "engine/sdk/SdkTypes.h"

namespace vl {

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    int updatePriority = 0;  // 0..5, set by the publisher
    int availableVersionCode = 0;
    bool IsUpdateTypeAllowed(AppUpdateType) const {
        return availability == UpdateAvailability::UpdateAvailable;
    }
};

struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Flexible;
    bool allowAssetPackDeletion = false;
    static AppUpdateOptions ImmediateAppUpdateOptions(bool allowAssetPackDeletion = false) {
        return {AppUpdateType::Immediate, allowAssetPackDeletion};
    }
    static AppUpdateOptions FlexibleAppUpdateOptions(bool allowAssetPackDeletion = false) {
        return {AppUpdateType::Flexible, allowAssetPackDeletion};
    }
};

using AppUpdateInfoOperation = SdkOperation<AppUpdateInfo, AppUpdateErrorCode>;

// A started update. status() moves Pending -> Downloading -> Downloaded (-> Installing -> Installed for an
// immediate update) or ends Canceled / Failed; IsDone() once it has ended.
class AppUpdateRequest {
public:
    AppUpdateStatus status() const { return status_; }
    AppUpdateErrorCode Error() const { return error_; }
    bool IsDone() const { return done_; }
    AppUpdateType type() const { return type_; }

    // SDK side.
    explicit AppUpdateRequest(AppUpdateType type) : type_(type) {}
    void Advance(AppUpdateStatus s, AppUpdateErrorCode e, bool done) {
        status_ = s;
        error_ = e;
        done_ = done;
    }

private:
    AppUpdateType type_;
    AppUpdateStatus status_ = AppUpdateStatus::Pending;
    AppUpdateErrorCode error_ = AppUpdateErrorCode::NoError;
    bool done_ = false;
};

class IAppUpdate {
public:
    virtual ~IAppUpdate() = default;
    virtual std::shared_ptr<const AppUpdateInfoOperation> GetAppUpdateInfo() = 0;
    // An info that does not allow the type gives a request that ends Failed with ErrorUpdateNotAllowed.
    virtual std::shared_ptr<const AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                                const AppUpdateOptions& options) = 0;
};

}  // namespace vl
