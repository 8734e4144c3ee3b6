#pragma once
// Layer names (0..31) and the tag table. "Default" is 0 and "Player" 3; the game adds its own from data.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vl {

struct LayerMask {
    std::uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t v) : value(v) {}
    constexpr operator std::uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }

    static int NameToLayer(std::string_view name);  // -1 when no layer has that name
    static std::string LayerToName(int layer);      // "" for an unnamed layer
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    static void
    ResetNames();  // back to Default 0, TransparentFX 1, Ignore Raycast 2, Player 3, Water 4, UI 5
};

namespace Tags {
bool IsDefined(std::string_view tag);
void Define(std::string tag);
void Reset();  // "Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"
}  // namespace Tags

}  // namespace vl
