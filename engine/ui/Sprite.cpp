/*
 * Finds sprites and textures by name, first among those registered from code and then through a
 * resolver. By default the resolver loads a record file, taking the name as its path. A static
 * object installs both resolvers at program start, along with a reset hook that drops the
 * registered entries.
 */
#include "engine/ui/Sprite.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"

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

// A registered entry hides a file of the same name. The transparent comparison lets a string_view
// be looked up without building a string.
template <class T>
struct Library {
    std::map<std::string, std::shared_ptr<const T>, std::less<>> registered;
    std::function<std::shared_ptr<const T>(std::string_view)> resolver;

    std::shared_ptr<const T> Find(std::string_view name) const {
        if (auto it = registered.find(name); it != registered.end()) return it->second;
        return resolver ? resolver(name) : nullptr;
    }
};

// Created on first use, so it is ready even for static objects that run before this file's own.
Library<Sprite>& Sprites() {
    static Library<Sprite> l;
    return l;
}
Library<Texture2D>& Textures() {
    static Library<Texture2D> l;
    return l;
}

// A record file usually leaves its name out: the path it was found by names it.
template <class T>
std::shared_ptr<const T> LoadNamed(std::string_view path) {
    static std::map<std::string, std::shared_ptr<const T>, std::less<>> named;
    std::shared_ptr<const T> loaded = Resources::Load<T>(path);
    // A missing record, or one that carries its own name, is passed on untouched.
    if (!loaded || !loaded->name.empty()) return loaded;
    auto it = named.find(path);
    if (it == named.end() || it->second->name != path) {
        // The loaded record is shared and const, so the name goes on a copy, kept so that later
        // calls for the path return the same object.
        auto copy = std::make_shared<T>(*loaded);
        copy->name = std::string(path);
        it = named.insert_or_assign(std::string(path), std::move(copy)).first;
    }
    return it->second;
}

struct Registration {
    Registration() {
        Sprites().resolver = [](std::string_view path) { return LoadNamed<Sprite>(path); };
        Textures().resolver = [](std::string_view path) { return LoadNamed<Texture2D>(path); };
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
    // A null sprite is ignored, and a second one of the same name replaces the first.
    if (sprite) Sprites().registered[sprite->name] = std::move(sprite);
}
void Sprite::SetResolver(std::function<std::shared_ptr<const Sprite>(std::string_view)> resolver) {
    // Replaces the file loading set up at start, and a reset does not bring that back. An empty
    // function leaves just the registered sprites.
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
