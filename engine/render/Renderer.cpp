/*
 * Keeps materials in slots_ with a parallel flag list, owned_, that tells a renderer's own
 * material from a shared asset. Shared accessors hand out the slots as they are, while the owned
 * ones first pass through MakeOwned, which copies a slot once and flags it. Registered data fills
 * slots_ but not owned_, so methods bring owned_ to the same length before indexing it. The
 * skinned renderer likewise keeps a weight list matched by index to its shape names.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {

namespace {
std::shared_ptr<Material> Editable(const std::shared_ptr<const Material>& m) {
    // Materials are made mutable (records through make_shared, copies here); holders that read them
    // from data keep them as const only because records are shared.
    return std::const_pointer_cast<Material>(m);
}

std::string Where(const Component* c, const char* type) {
    return std::string(type) + " on '" + c->gameObject()->name() + "'";
}
}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::set_sharedMaterial(std::shared_ptr<const Material> m) {
    if (slots_.empty()) slots_.resize(1);
    // Added flags are 0, so slots that came from data count as shared. Slots after the first keep
    // their material and flag.
    owned_.resize(slots_.size(), 0);
    slots_[0] = std::move(m);
    owned_[0] = 0;
}

std::shared_ptr<Material> Renderer::GetSharedMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    return Editable(slots_[static_cast<std::size_t>(index)]);
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    for (const auto& m : slots_) out.push_back(Editable(m));
    return out;
}

void Renderer::set_sharedMaterials(const std::vector<std::shared_ptr<const Material>>& list) {
    // Replaces the whole list, so the slot count may change and earlier ownership is forgotten.
    slots_ = list;
    owned_.assign(slots_.size(), 0);
}

void Renderer::set_sharedMaterials(const std::vector<std::shared_ptr<Material>>& list) {
    // The element types differ, so the vectors cannot be assigned directly; each pointer is
    // converted to const.
    slots_.assign(list.begin(), list.end());
    owned_.assign(slots_.size(), 0);
}

// The index must lie within slots_; it is not checked here.
void Renderer::MakeOwned(int index) {
    owned_.resize(slots_.size(), 0);
    auto i = static_cast<std::size_t>(index);
    // An owned slot is left alone, which is why later calls return the same copy. An empty slot
    // stays empty and unflagged.
    if (owned_[i] || !slots_[i]) return;
    auto copy = std::make_shared<Material>(*slots_[i]);
    // A material named "Wood" becomes "Wood (Instance)"; the shared original keeps its name.
    copy->name += " (Instance)";
    slots_[i] = std::move(copy);
    owned_[i] = 1;
}

std::shared_ptr<Material> Renderer::material() {
    if (slots_.empty() || !slots_[0]) {
        LogErrorFormat(this, "{} has no material; it gets a new default one", Where(this, "Renderer"));
        auto fresh = std::make_shared<Material>();
        fresh->name = "Default-Material (Instance)";
        if (slots_.empty()) slots_.resize(1);
        owned_.resize(slots_.size(), 0);
        slots_[0] = fresh;
        // Flagged as owned so the next material() call returns this same default instead of
        // copying it.
        owned_[0] = 1;
        return fresh;
    }
    MakeOwned(0);
    return Editable(slots_[0]);
}

void Renderer::set_material(std::shared_ptr<const Material> m) {
    if (slots_.empty()) slots_.resize(1);
    owned_.resize(slots_.size(), 0);
    slots_[0] = std::move(m);
    // The flag makes material() return the given object itself, without a copy.
    owned_[0] = 1;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) MakeOwned(i);
    return sharedMaterials();
}

void Renderer::set_materials(const std::vector<std::shared_ptr<const Material>>& list) {
    slots_ = list;
    // Empty slots are flagged too, so HasOwnedMaterial also tests the pointer.
    owned_.assign(slots_.size(), 1);
}

void Renderer::set_materials(const std::vector<std::shared_ptr<Material>>& list) {
    slots_.assign(list.begin(), list.end());
    owned_.assign(slots_.size(), 1);
}

bool Renderer::HasOwnedMaterial(int index) const {
    // Bounded by owned_, which is still empty after loading until a setter or an owned access
    // sizes it.
    return index >= 0 && index < static_cast<int>(owned_.size()) && owned_[static_cast<std::size_t>(index)] &&
           slots_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- skinned mesh

void SkinnedMeshRenderer::set_blendShapes(std::vector<std::string> names) {
    blendShapeNames_ = std::move(names);
    // Weights stay with their index, not their name: weights 10, 20, 30 with two new names become
    // 10, 20. Added shapes start at 0.
    blendShapeWeights_.resize(blendShapeNames_.size(), 0.f);
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    // The match is exact, and the first of duplicate names wins.
    for (std::size_t i = 0; i < blendShapeNames_.size(); ++i) {
        if (blendShapeNames_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& SkinnedMeshRenderer::GetBlendShapeName(int index) const {
    // Static, so a reference to it stays valid after a bad index.
    static const std::string none;
    if (!CheckIndex(index, "GetBlendShapeName")) return none;
    return blendShapeNames_[static_cast<std::size_t>(index)];
}

bool SkinnedMeshRenderer::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < blendShapeCount()) return true;
    // One flag serves all callers, so after the first report bad indices in other methods are
    // refused silently too. It is mutable because const getters set it.
    if (!reportedBadIndex_) {
        reportedBadIndex_ = true;
        LogErrorFormat(this, "{}: {} with blend shape index {}, the mesh has {}",
                       Where(this, "SkinnedMeshRenderer"), what, index, blendShapeCount());
    }
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight")) return 0.f;
    auto i = static_cast<std::size_t>(index);
    // Data may give fewer weights than shapes, and until they are padded the absent ones read as
    // 0.
    return i < blendShapeWeights_.size() ? blendShapeWeights_[i] : 0.f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight")) return;
    if (!std::isfinite(weight)) {
        LogErrorFormat(this, "{}: blend shape weight is not a number; ignored",
                       Where(this, "SkinnedMeshRenderer"));
        return;
    }
    blendShapeWeights_.resize(blendShapeNames_.size(), 0.f);
    blendShapeWeights_[static_cast<std::size_t>(index)] = weight;
}

void SkinnedMeshRenderer::Awake() {
    if (blendShapeWeights_.size() > blendShapeNames_.size()) {
        LogWarningFormat(this, "{}: {} blend shape weights for {} blend shapes; the extra ones are dropped",
                         Where(this, "SkinnedMeshRenderer"), blendShapeWeights_.size(),
                         blendShapeNames_.size());
    }
    // Too few weights are padded with 0 without a warning.
    blendShapeWeights_.resize(blendShapeNames_.size(), 0.f);
}

VL_COMPONENT(Renderer, fields.Add("sharedMaterials", &Renderer::slots_));
VL_COMPONENT(MeshRenderer, fields.Base<Renderer>());
VL_COMPONENT(ParticleSystemRenderer, fields.Base<Renderer>());
// Base brings in the material slots registered for Renderer.
VL_COMPONENT(SkinnedMeshRenderer, fields.Base<Renderer>()
                                      .Add("blendShapes", &SkinnedMeshRenderer::blendShapeNames_)
                                      .Add("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights_));

}  // namespace vl
