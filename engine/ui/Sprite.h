#pragma once
// Pictures as data. A sprite is a record (its own file under assets, or registered in code) that
// images show; a texture is what a raw image shows. Sizes are in texture pixels.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace vl {

struct Sprite {
    std::string name;             // shown in logs; the resource path when found by name
    std::string texture;          // the texture it is cut from (informative headless)
    float width = 0, height = 0;  // pixels
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    Vector4 border;  // left, bottom, right, top in pixels (sliced images)

    // Code-registered sprites first, then the resolver (the data library's resources); null when
    // neither knows the name.
    static std::shared_ptr<const Sprite> Find(std::string_view name);
    static void Register(std::shared_ptr<const Sprite> sprite);  // under sprite->name
    static void SetResolver(std::function<std::shared_ptr<const Sprite>(std::string_view)> resolver);
};

struct Texture2D {
    std::string name;
    int width = 0, height = 0;  // pixels

    static std::shared_ptr<const Texture2D> Find(std::string_view name);
    static void Register(std::shared_ptr<const Texture2D> texture);
    static void SetResolver(std::function<std::shared_ptr<const Texture2D>(std::string_view)> resolver);
};

}  // namespace vl
