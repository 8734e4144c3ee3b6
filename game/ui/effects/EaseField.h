#pragma once
// Lets components name an ease in data by its member name ("OutBack"): the tween library has no data
// layer of its own.
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Ease.h"

namespace vl {

inline const EnumInfo& VlEnumInfo(Ease*) {
    static const EnumInfo info = [] {
        EnumInfo e;
        e.name = "Ease";
        for (int i = 0; i < kEaseCount; ++i) e.members.emplace_back(EaseName(static_cast<Ease>(i)), i);
        e.read = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const Ease*>(p)); };
        e.write = [](void* p, std::int64_t v) { *static_cast<Ease*>(p) = static_cast<Ease>(v); };
        return e;
    }();
    return info;
}

}  // namespace vl
