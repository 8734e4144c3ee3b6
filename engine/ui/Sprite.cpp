#include "engine/ui/Sprite.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {

VL_RECORD(Sprite, fields.Add("name", &Sprite::name)
                      .Add("texture", &Sprite::texture)
                      .Add("width", &Sprite::width)
                      .Add("height", &Sprite::height)
                      .Add("pivot", &Sprite::pivot)
                      .Add("pixelsPerUnit", &Sprite::pixelsPerUnit)
                      .Add("border", &Sprite::border));
VL_RECORD(
    Texture2D,
    fields.Add("name", &Texture2D::name).Add("width", &Texture2D::width).Add("height", &Texture2D::height));

namespace {

template <class T>
struct Library {
    std::map<std::string, std::shared_ptr<const T>, std::less<>> registered;
    std::function<std::shared_ptr<const T>(std::string_view)> resolver;

    std::shared_ptr<const T> Find(std::string_view name) const {
        if (auto it = registered.find(name); it != registered.end()) return it->second;
        return resolver ? resolver(name) : nullptr;
    }
};

Library<Sprite>& Sprites() {
    static Library<Sprite> l;
    return l;
}
Library<Texture2D>& Textures() {
    static Library<Texture2D> l;
    return l;
}

struct Registration {
    Registration() {
        // Sprites registered by a test or scene built in code go with it; the resolver stays.
        Engine::AddResetHook([] {
            Sprites().registered.clear();
            Textures().registered.clear();
        });
    }
};
const Registration registration;

}  // namespace

std::shared_ptr<const Sprite> Sprite::Find(std::string_view name) { return Sprites().Find(name); }
void Sprite::Register(std::shared_ptr<const Sprite> sprite) {
    if (sprite) Sprites().registered[sprite->name] = std::move(sprite);
}
void Sprite::SetResolver(std::function<std::shared_ptr<const Sprite>(std::string_view)> resolver) {
    Sprites().resolver = std::move(resolver);
}

std::shared_ptr<const Texture2D> Texture2D::Find(std::string_view name) { return Textures().Find(name); }
void Texture2D::Register(std::shared_ptr<const Texture2D> texture) {
    if (texture) Textures().registered[texture->name] = std::move(texture);
}
void Texture2D::SetResolver(std::function<std::shared_ptr<const Texture2D>(std::string_view)> resolver) {
    Textures().resolver = std::move(resolver);
}

}  // namespace vl
