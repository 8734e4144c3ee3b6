#pragma once
// DamageTrigger: a trigger zone that damages whatever enters it and can be damaged, except objects with
// the ignored tag.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Tarvick::Components {

class DamageTrigger : public vl::Component {
public:
    void OnTriggerEnter(vl::Collider* other) override;

    // Editor-set.
    std::int32_t DamagePoints = 100;
    std::string ignoreTag;  // empty: nothing is spared
};

}  // namespace Tarvick::Components
