#include "game/ui/screens/ObjectPathFromEditor.h"

#include <regex>

#include "engine/data/Resources.h"
#include "game/foundation/tools/TypeCatcher.h"

namespace ScreenMgr {

std::optional<std::string> FileNameOf(const std::string& path, bool withExtension) {
    if (path.empty()) return std::string();
    // The first match of the pattern, as the editor tool wrote it: greedy, so the name after the last
    // "/" and, without the extension, up to the last ".".
    static const std::regex withExt(R"(.+/(.+))");
    static const std::regex withoutExt(R"(.+/(.+)\.)");
    std::smatch m;
    if (!std::regex_search(path, m, withExtension ? withExt : withoutExt)) return std::nullopt;
    return m[1].str();
}

std::string ResourcesPathOf(const std::string& path) {
    static const std::regex resources(R"(.+/Resources/(.+)\.)", std::regex::icase);
    std::smatch m;
    if (!std::regex_search(path, m, resources)) return {};
    return m[1].str();
}

const vl::ComponentInfo* ComponentTypeByFullName(const std::string& fullName) {
    return MainGame::TypeCatcher{fullName}.Type();
}

vl::TemplateRef LoadTemplateAt(const std::string& resourcesPath) {
    if (resourcesPath.empty()) return nullptr;
    return vl::Resources::LoadTemplate(resourcesPath);
}

}  // namespace ScreenMgr
