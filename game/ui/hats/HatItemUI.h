#pragma once
// One row of the hat shop: the hat's icon, its price or ownership text, a lock while not owned, and a
// button that raises OnHatClicked with the row's hat.
#include <memory>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/hats/HatData.h"

class HatItemUI final : public vl::Component {
public:
    vl::Ref<vl::Image> iconImage;      // editor-set
    vl::Ref<vl::Text> priceText;       // editor-set
    vl::Ref<vl::GameObject> lockIcon;  // editor-set
    vl::Ref<vl::Button> actionButton;  // editor-set
    std::shared_ptr<const HatData> hatData;
    bool isOwned = false;
    bool isEquipped = false;

    vl::Event<const HatData&> OnHatClicked;

    // Draws the row for `data`; the button's code listeners are replaced by the row's own.
    void Setup(std::shared_ptr<const HatData> data, bool owned, bool equipped);
};
