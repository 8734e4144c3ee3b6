#pragma once
// A material as a record: a shader name, named colour and float properties, keywords and a render
// queue. Records are shared: every renderer and field that names one path holds the same Material, so
// a change through a renderer's shared material shows on all of them. A renderer's owned material
// (Renderer::material) is a copy made on first use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace vl {

struct MaterialColor {
    std::string name;
    Color value = Color::white;
};

struct MaterialFloat {
    std::string name;
    float value = 0.f;
};

namespace RenderQueue {
constexpr int kGeometry = 2000;  // opaque
constexpr int kAlphaTest = 2450;
constexpr int kTransparent = 3000;
}  // namespace RenderQueue

struct Material {
    std::string name;
    std::string shader = "Standard";
    Color color = Color::white;         // the "_Color" property
    std::vector<MaterialColor> colors;  // every other colour property
    std::vector<MaterialFloat> floats;  // float and int properties (ints are stored as floats)
    std::vector<std::string> keywords;  // enabled shader keywords
    int renderQueue = RenderQueue::kGeometry;

    // A property exists once data or a Set call gave it a value; "_Color" always exists. Reading one
    // that does not exist logs an error naming the material and the property, and gives 0 / clear.
    bool HasProperty(std::string_view property) const;
    Color GetColor(std::string_view property = "_Color") const;
    void SetColor(std::string_view property, const Color& value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    int GetInt(std::string_view property) const;  // the float truncated toward zero
    void SetInt(std::string_view property, int value);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // Takes every property, keyword and the render queue of `other`; keeps name and shader.
    void CopyPropertiesFromMaterial(const Material& other);
};

}  // namespace vl
