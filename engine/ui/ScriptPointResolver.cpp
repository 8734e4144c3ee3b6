// The input script's "at": "A/B" lines: the screen centre of the first active object named B anywhere
// under one named A (any number of names). Installed here because finding a rectangle's place on the
// screen needs the UI library, which the input library sits below.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace vl {
namespace {

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) names.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return names;
}

// The first active object named names[i] under `t` (depth first, children in order) from which the rest
// of the names can be followed.
GameObject* FindUnder(const Transform* t, const std::vector<std::string_view>& names, std::size_t i) {
    for (Transform* child : t->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        if (go->name() == names[i]) {
            if (i + 1 == names.size()) return go;
            if (GameObject* found = FindUnder(child, names, i + 1)) return found;
        }
        if (GameObject* found = FindUnder(child, names, i)) return found;
    }
    return nullptr;
}

bool ScreenCentre(std::string_view path, Vector2& point) {
    const std::vector<std::string_view> names = Split(path);
    if (names.empty()) return false;
    for (GameObject* go : Objects::AllGameObjects(false)) {
        if (go->name() != names[0]) continue;
        GameObject* found = names.size() == 1 ? go : FindUnder(go->transform(), names, 1);
        if (!found) continue;
        Vector3 corners[4];
        const Camera* camera = nullptr;
        if (auto* rect = dynamic_cast<RectTransform*>(found->transform())) {
            rect->GetWorldCorners(corners);
            if (Canvas* canvas = found->GetComponentInParent<Canvas>()) camera = canvas->eventCamera();
        } else {
            corners[0] = corners[2] = found->transform()->position();
        }
        point = RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
        return true;
    }
    return false;
}

struct Install {
    Install() { SetScreenPointResolver(ScreenCentre); }
};
const Install install;

}  // namespace
}  // namespace vl
