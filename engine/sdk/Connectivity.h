#pragma once
// The device's network reachability, as the platform reports it. A plain read, no callback.
#include "engine/sdk/SdkTypes.h"

namespace vl {

class IConnectivity {
public:
    virtual ~IConnectivity() = default;
    virtual Reachability internetReachability() const = 0;
    bool IsReachable() const { return internetReachability() != Reachability::NotReachable; }
};

}  // namespace vl
