// The include layering of the sources: engine/ includes nothing of game/; inside game/, foundation
// includes only itself, character adds foundation, course adds character, and ui and services add
// foundation alone. A break is reported as file:line with the include and what its folder may include.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempAssets.h"

namespace foundation_test {
namespace {

namespace fs = std::filesystem;

// The game folders each layer may include; engine/ may include none.
const std::map<std::string, std::set<std::string>>& Allowed() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"engine", {}},
        {"foundation", {"foundation"}},
        {"character", {"foundation", "character"}},
        {"course", {"foundation", "character", "course"}},
        {"ui", {"foundation", "ui"}},
        {"services", {"foundation", "services"}},
    };
    return allowed;
}

// "engine" for engine/..., the game folder for game/<folder>/..., "" for anything else.
std::string LayerOf(const std::string& relative) {
    if (relative.rfind("engine/", 0) == 0) return "engine";
    if (relative.rfind("game/", 0) != 0) return "";
    const auto slash = relative.find('/', 5);
    return slash == std::string::npos ? "" : relative.substr(5, slash - 5);
}

// Every include under root/engine and root/game that breaks the layering, as
// "path:line: includes X; <layer> may include ...", in path order.
std::vector<std::string> LayeringBreaks(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
    std::vector<fs::path> files;
    for (const char* top : {"engine", "game"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    std::vector<std::string> breaks;
    for (const fs::path& file : files) {
        const std::string relative = file.lexically_relative(root).generic_string();
        const std::string layer = LayerOf(relative);
        const auto rule = Allowed().find(layer);
        if (rule == Allowed().end()) continue;
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string target = m[1].str();
            // A path from the including file's folder ("../course/X.h") is judged by where it lands.
            if (LayerOf(target).empty()) {
                const std::string beside =
                    (fs::path(relative).parent_path() / target).lexically_normal().generic_string();
                if (fs::exists(root / beside)) target = beside;
            }
            if (target.rfind("game/", 0) != 0) continue;
            const std::string included = LayerOf(target);
            if (rule->second.count(included)) continue;
            std::string may;
            for (const std::string& ok : rule->second) may += (may.empty() ? "game/" : ", game/") + ok;
            breaks.push_back(relative + ":" + std::to_string(number) + ": includes " + target + "; " + layer +
                             " may include " + (may.empty() ? "nothing of game/" : may));
        }
    }
    return breaks;
}

TEST(Layering, NoSourceIncludesALayerAboveItsOwn) {
    const fs::path root = VAULTLINE_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "game" / "foundation")) << root;
    for (const std::string& b : LayeringBreaks(root)) ADD_FAILURE() << b;
}

// Which includes the check lets through and which it names, on a small tree of its own.
struct IncludeCase {
    const char* file;
    const char* line;
    bool breaks;
};

TEST(Layering, TheCheckNamesEachBreakWithItsFileAndLine) {
    const std::vector<IncludeCase> cases = {
        {"engine/core/A.h", "#include \"engine/math/B.h\"", false},
        {"engine/core/A.cpp", "#include \"game/foundation/tools/GameLogger.h\"", true},
        {"game/foundation/flow/A.cpp", "#include \"game/foundation/ports/IAdService.h\"", false},
        {"game/foundation/flow/B.cpp", "#include \"game/course/CheckPointManager.h\"", true},
        {"game/foundation/flow/C.cpp", "  #  include <game/ui/ShopScreen.h>", true},
        {"game/foundation/flow/D.cpp", "#include \"../../services/AdService.h\"", true},
        {"game/foundation/flow/E.cpp", "// #include \"game/ui/ShopScreen.h\"", false},
        {"game/character/A.h", "#include \"game/foundation/pools/SimplePool.h\"", false},
        {"game/character/B.h", "#include \"game/course/Lava.h\"", true},
        {"game/character/C.h", "#include \"game/services/AdService.h\"", true},
        {"game/course/A.h", "#include \"game/character/Controller.h\"", false},
        {"game/course/B.h", "#include \"game/ui/Hud.h\"", true},
        {"game/ui/A.h", "#include \"game/foundation/player/UserData.h\"", false},
        {"game/ui/B.h", "#include \"game/course/Lava.h\"", true},
        {"game/ui/C.h", "#include \"game/services/AdService.h\"", true},
        {"game/services/A.h", "#include \"game/character/Controller.h\"", true},
        {"game/services/B.inl", "#include \"game/ui/Hud.h\"", true},
    };
    vl::test::TempAssets tree("vl-layering");
    tree.Write("game/services/AdService.h", "#pragma once\n");
    for (const IncludeCase& c : cases) tree.Write(c.file, "#pragma once\n\n" + std::string(c.line) + "\n");

    const std::vector<std::string> breaks = LayeringBreaks(tree.dir());
    for (const IncludeCase& c : cases) {
        const std::string where = std::string(c.file) + ":3: ";
        const bool named = std::any_of(breaks.begin(), breaks.end(),
                                       [&](const std::string& b) { return b.rfind(where, 0) == 0; });
        EXPECT_EQ(named, c.breaks) << c.file << ": " << c.line;
    }
    const std::string expected =
        "game/foundation/flow/D.cpp:3: includes game/services/AdService.h; foundation may include "
        "game/foundation";
    EXPECT_NE(std::find(breaks.begin(), breaks.end(), expected), breaks.end()) << "a relative path is judged "
                                                                                  "by where it lands";
}

}  // namespace
}  // namespace foundation_test
