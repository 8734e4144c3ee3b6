#pragma once
// Renderers draw an object with one material per sub-mesh slot. Headless nothing is drawn; what the
// game sees is the switch (`enabled`), the materials and their properties, and blend-shape weights.
//
// Shared versus owned: `sharedMaterial(s)` are the assets themselves (a change shows on every holder).
// The first owned access (`material()`, `materials()`) replaces each slot's asset by a private copy
// named "<name> (Instance)"; later owned accesses return that same copy. Setting `material` or
// `materials` installs the given materials as this renderer's own (no copy is made of them later).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace vl {

template <class T>
class FieldList;

class Renderer : public Component {
public:
    ~Renderer() override;

    // Slot 0, or null when the renderer has no material.
    std::shared_ptr<Material> sharedMaterial() const { return GetSharedMaterial(0); }
    void set_sharedMaterial(std::shared_ptr<const Material> m);
    int sharedMaterialCount() const { return static_cast<int>(slots_.size()); }
    // Null outside 0..count-1 or for an empty slot. Does not copy anything.
    std::shared_ptr<Material> GetSharedMaterial(int index) const;
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void set_sharedMaterials(const std::vector<std::shared_ptr<const Material>>& list);
    void set_sharedMaterials(const std::vector<std::shared_ptr<Material>>& list);

    // Slot 0 as this renderer's own copy. A renderer with no material logs an error naming its object
    // and is given a new default material, so the caller always gets one.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<const Material> m);
    // Every slot as an owned copy (empty slots stay empty).
    std::vector<std::shared_ptr<Material>> materials();
    void set_materials(const std::vector<std::shared_ptr<const Material>>& list);
    void set_materials(const std::vector<std::shared_ptr<Material>>& list);
    // True when slot `index` holds this renderer's own material rather than a shared asset.
    bool HasOwnedMaterial(int index) const;

    // Headless: visible whenever it is enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

protected:
    Renderer();

private:
    friend void VlDescribeFields(Renderer*, FieldList<Renderer>&);
    void MakeOwned(int index);

    std::vector<std::shared_ptr<const Material>> slots_;  // data-set: the shared materials
    std::vector<char> owned_;                             // per slot; grows with slots_
};

class MeshRenderer final : public Renderer {};

class ParticleSystemRenderer final : public Renderer {};

// A renderer of a skinned mesh, with the mesh's blend shapes (morph targets) by name and a weight each.
class SkinnedMeshRenderer final : public Renderer {
public:
    int blendShapeCount() const { return static_cast<int>(blendShapeNames_.size()); }
    // The mesh's blend shapes, as data gives them; weights of indices that remain are kept.
    void set_blendShapes(std::vector<std::string> names);
    int GetBlendShapeIndex(std::string_view name) const;  // -1 when the mesh has none of that name
    const std::string& GetBlendShapeName(int index) const;
    // Weights are in percent (0..100 nominally, not clamped). An index outside the mesh's blend shapes
    // logs an error naming the object (once per renderer) and is ignored; Get then gives 0.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    void Awake() override;

private:
    friend void VlDescribeFields(SkinnedMeshRenderer*, FieldList<SkinnedMeshRenderer>&);
    bool CheckIndex(int index, const char* what) const;

    std::vector<std::string> blendShapeNames_;  // data-set: the mesh's blend shapes in order
    std::vector<float> blendShapeWeights_;      // data-set: start weights, one per blend shape
    mutable bool reportedBadIndex_ = false;
};

}  // namespace vl
