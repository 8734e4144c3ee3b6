/*
 * Keeps an image's fill in step with a character's health by listening to OnHealthChanged from
 * OnEnable until OnDisable.
 */
#include "game/character/health/HealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/character/health/Health.h"

namespace Tarvick::Components {

VL_COMPONENT(HealthBar, fields.Add("health", &HealthBar::health).Add("fillImage", &HealthBar::fillImage));

void HealthBar::OnEnable() {
    if (!health) health = GetComponentInParent<Health>(true);
    Health* character = health.get();
    if (!character) return;
    onHealthChanged = character->OnHealthChanged.Subscribe(this, [this] { Refresh(); });
}

void HealthBar::OnDisable() { onHealthChanged.Disconnect(); }

void HealthBar::Refresh() {
    Health* character = health.get();
    vl::Image* image = fillImage.get();
    if (!character || !image) return;
    const std::int32_t max = character->MaxHP();
    // The casts come before the division, because whole numbers would turn 75 of 100 into 0
    // instead of 0.75. A maximum of 0 or less gives an empty bar.
    image->set_fillAmount(max > 0 ? static_cast<float>(character->CurrentHP()) / static_cast<float>(max)
                                  : 0.f);
}

}  // namespace Tarvick::Components
