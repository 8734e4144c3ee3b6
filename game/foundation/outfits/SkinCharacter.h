#pragma once
// A pooled skin model: the whole visible body of a character. Its attachment points say where the wings
// and the trails of the outfit go; its own animator, when it has one, carries the avatar and controller
// that the dressed character's animator takes over.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/foundation/pools/GameUnit.h"

class SkinCharacter final : public GameUnit {
public:
    vl::Ref<vl::Transform> WingsPoint;                // editor-set: where wings attach
    std::vector<vl::Ref<vl::Transform>> TrailPoints;  // editor-set: where trails attach; entries may be empty
};
