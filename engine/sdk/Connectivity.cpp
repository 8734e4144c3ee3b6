// The simulated reachability check: the scenario's device state, changed by its timeline or by a test.
#include "engine/sdk/Connectivity.h"

#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

class SimConnectivity final : public IConnectivity {
public:
    Reachability internetReachability() const override { return Scenario().device.reachability; }
};

}  // namespace

std::unique_ptr<IConnectivity> MakeConnectivity() { return std::make_unique<SimConnectivity>(); }

}  // namespace vl::sdk_detail
