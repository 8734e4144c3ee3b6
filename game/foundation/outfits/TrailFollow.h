#pragma once
// Circles a centre in the world X-Y plane (a vertical circle facing along z).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class TrailFollow final : public vl::Component {
public:
    vl::Ref<vl::Transform> center;  // editor-set; without it nothing moves
    float radius = 2.f;             // metres
    float speed = 1.f;              // radians per second; negative turns the other way
    float angle = 0.f;              // radians travelled so far

    void Update() override;
};
