#pragma once
// A type named in data: `typePath` holds the type's full name ("MainGame.UI.LobbyScreen"; "::" is read
// as "." too) and Type() finds the registered component type of that name.
#include <string>

#include "engine/data/ComponentRegistry.h"

namespace MainGame {

struct TypeCatcher {
    std::string typePath;

    // The registered component type whose full name is typePath; null when there is none.
    const vl::ComponentInfo* Type() const;
};

VL_STRUCT(TypeCatcher, fields.Add("typePath", &TypeCatcher::typePath));

}  // namespace MainGame
