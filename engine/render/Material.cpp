/*
 * Stores and looks up a material's named colours, floats and keywords. The lists are searched
 * linearly by name; setters overwrite a match or append a new entry, while getters log a missing
 * property and return a fallback. The main colour has its own field, so the colour functions test
 * for its name before searching. Ints share the float list and go through the float functions.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {

namespace {
constexpr std::string_view kMainColor = "_Color";

// Templated so that one search serves both property lists, const or not. The pointer refers into
// the vector, so an append to that list can invalidate it; null means no match.
template <class List>
auto FindIn(List& list, std::string_view name) -> decltype(&list[0]) {
    for (auto& p : list) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

void Missing(const Material& m, const char* kind, std::string_view property) {
    LogErrorFormat("Material '{}' with shader '{}' has no {} property '{}'", m.name, m.shader, kind,
                   property);
}
}  // namespace

// True does not tell the kind: for a name held only as a colour, GetFloat still logs and returns
// 0.
bool Material::HasProperty(std::string_view property) const {
    return property == kMainColor || FindIn(colors, property) || FindIn(floats, property);
}

Color Material::GetColor(std::string_view property) const {
    // Answered before the search, so an entry called "_Color" inside `colors` is never read.
    if (property == kMainColor) return color;
    if (const auto* p = FindIn(colors, property)) return p->value;
    Missing(*this, "colour", property);
    return Color::clear;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == kMainColor) {
        color = value;
    } else if (auto* p = FindIn(colors, property)) {
        p->value = value;
    } else {
        colors.push_back({std::string(property), value});
    }
}

float Material::GetFloat(std::string_view property) const {
    if (const auto* p = FindIn(floats, property)) return p->value;
    Missing(*this, "float", property);
    return 0.f;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto* p = FindIn(floats, property)) {
        p->value = value;
    } else {
        floats.push_back({std::string(property), value});
    }
}

int Material::GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }

// Whole numbers up to 16777216 in magnitude survive the trip through float exactly; larger ones
// may be rounded.
void Material::SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps a keyword from being listed twice when it is enabled again.
    if (!IsKeywordEnabled(keyword)) keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    // Removes every match, so a keyword repeated in loaded data is fully off after one call.
    std::erase_if(keywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// The lists are replaced, not merged: a property that only this material had no longer exists
// afterwards.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    color = other.color;
    colors = other.colors;
    floats = other.floats;
    keywords = other.keywords;
    renderQueue = other.renderQueue;
}

VL_STRUCT(MaterialColor, fields.Add("name", &MaterialColor::name).Add("value", &MaterialColor::value));
VL_STRUCT(MaterialFloat, fields.Add("name", &MaterialFloat::name).Add("value", &MaterialFloat::value));
VL_RECORD(Material, fields.Add("name", &Material::name)
                        .Add("shader", &Material::shader)
                        .Add("color", &Material::color)
                        .Add("colors", &Material::colors)
                        .Add("floats", &Material::floats)
                        .Add("keywords", &Material::keywords)
                        .Add("renderQueue", &Material::renderQueue));

}  // namespace vl
