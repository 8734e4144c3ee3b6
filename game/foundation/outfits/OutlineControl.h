#pragma once
// Outlines the character in play: in the scene named "InGame" the outline material is appended to the
// skin renderer's materials when the component starts; in every other scene (the lobby, the shop's
// preview) nothing changes.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class OutlineControl final : public vl::Component {
public:
    vl::Ref<vl::Renderer> skinRenderer;                   // editor-set
    std::shared_ptr<const vl::Material> outlineMaterial;  // editor-set

    void Start() override;
};
