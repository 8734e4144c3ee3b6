/*
 * Keeps two process-wide tables, 32 layer names and a growing list of tags, that the static
 * functions read and edit. Each table is built from its defaults on first use, so calls made
 * during static initialisation work too. A reset assigns the defaults again and so drops what the
 * game added.
 */
#include "engine/core/Layers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vl {
namespace {

// The built-in layers; the rest are unnamed until the game names them.
std::array<std::string, 32> DefaultNames() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[3] = "Player";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = DefaultNames();
    return names;
}

std::vector<std::string> DefaultTags() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

std::vector<std::string>& TagList() {
    static std::vector<std::string> tags = DefaultTags();
    return tags;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot, which is 6 with the default
    // names.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i) {
        // If two layers share a name, the lower number wins.
        if (n[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t v = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. {"Player", "UI"} gives 1 << 3 | 1 << 5 = 40.
        if (l >= 0) v |= 1u << l;
    }
    return LayerMask(v);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() { Names() = DefaultNames(); }

bool Tags::IsDefined(std::string_view tag) {
    auto& t = TagList();
    return std::find(t.begin(), t.end(), tag) != t.end();
}

void Tags::Define(std::string tag) {
    // Keeps each tag in the list once.
    if (!IsDefined(tag)) TagList().push_back(std::move(tag));
}

void Tags::Reset() { TagList() = DefaultTags(); }

}  // namespace vl
