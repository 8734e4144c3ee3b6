#include "game/foundation/tools/TypeCatcher.h"

#include <string_view>

#include "game/foundation/tools/TypeNames.h"

namespace MainGame {

namespace {
std::string Dotted(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == ':' && i + 1 < path.size() && path[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += path[i];
        }
    }
    return out;
}
}  // namespace

const vl::ComponentInfo* TypeCatcher::Type() const {
    if (typePath.empty()) return nullptr;
    const std::string full = Dotted(typePath);
    const std::size_t dot = full.rfind('.');
    const std::string_view shortName =
        dot == std::string::npos ? std::string_view(full) : std::string_view(full).substr(dot + 1);
    // Types are registered under their short name; the full name must match as well, so a type of the
    // same short name in another namespace is not taken for it.
    if (const vl::ComponentInfo* info = vl::ComponentRegistry::Find(shortName)) {
        if (info->type && FullTypeName(*info->type) == full) return info;
    }
    // A type registered under a name of its own.
    for (const vl::ComponentInfo* info : vl::ComponentRegistry::AllComponents()) {
        if (info->type && FullTypeName(*info->type) == full) return info;
    }
    return nullptr;
}

}  // namespace MainGame
