/*
 * Adds the outline material to the skin renderer once, in Start, and only when the active scene is
 * named "InGame"; in other scenes the renderer keeps its materials.
 */
#include "game/foundation/outfits/OutlineControl.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneManager.h"

VL_COMPONENT(OutlineControl, fields.Add("skinRenderer", &OutlineControl::skinRenderer)
                                 .Add("outlineMaterial", &OutlineControl::outlineMaterial));

void OutlineControl::Start() {
    const vl::Scene* scene = vl::SceneManager::GetActiveScene();
    if (!scene || scene->name() != "InGame") return;
    vl::Renderer* renderer = skinRenderer.get();
    if (!renderer || !outlineMaterial) {
        vl::LogWarningFormat("OutlineControl on {}: no renderer or outline material to add.",
                             gameObject()->name());
        return;
    }
    // The setter takes the whole list, so the present materials are copied first; the outline goes
    // last and their indices stay the same.
    std::vector<std::shared_ptr<const vl::Material>> list;
    for (const auto& m : renderer->sharedMaterials()) list.push_back(m);
    list.push_back(outlineMaterial);
    renderer->set_sharedMaterials(list);
}
