#pragma once
// HealthBar: an image filled by the share of health points its character has left.
#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vl {
class Image;
}

namespace Tarvick::Components {

class Health;

class HealthBar : public vl::Component {
public:
    void OnEnable() override;  // follows the health's changes while enabled
    void OnDisable() override;

    // Editor-set.
    vl::Ref<Health> health;        // the character's; the nearest one up the hierarchy when not set
    vl::Ref<vl::Image> fillImage;  // its fill amount is current / maximum points

private:
    void Refresh();
    vl::Connection onHealthChanged;
};

}  // namespace Tarvick::Components
