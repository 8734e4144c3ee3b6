#pragma once
// IDamage: the single entry through which traps, falls and bots hurt a character.
#include <cstdint>

namespace Tarvick::Components {

class IDamage {
public:
    virtual ~IDamage() = default;

    virtual void Damage(std::int32_t damagePoints) = 0;
};

}  // namespace Tarvick::Components
