#pragma once
// Full names of C++ types in the dotted form the game's data uses ("MainGame.Services.AudioService"),
// for object names and type references.
#include <string>
#include <typeinfo>

namespace MainGame {

// The demangled name of the type with "::" written as "."; template arguments keep their own form.
std::string FullTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

}  // namespace MainGame
