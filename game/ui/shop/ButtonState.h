#pragma once
// The shop's action buttons: one object per state, any set of them shown at once.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/foundation/tools/EnumMembers.h"

namespace MainGame::UI {

class ButtonState final : public vl::Component {
public:
    enum class State : std::int32_t { Buy = 0, Equip = 1, Equiped = 2, BuyWithAds = 3, BuyWithAdsClaim = 4 };

    std::vector<vl::Ref<vl::GameObject>> buttonObjects;  // editor-set, indexed by State

    // Hides every button, then shows those of `states`.
    void SetState(std::initializer_list<State> states);
    void SetStateInvisible();
    bool IsShown(State state) const;
};

}  // namespace MainGame::UI
