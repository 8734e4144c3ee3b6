/*
 * Starts a game from its asset folder: it reads the build list, sets up the global tag, layer and
 * scene tables from it, then loads one scene. The order matters, since scene data may name layers,
 * and an index can be turned into a scene name only once the build list is set.
 */
#include "engine/data/DataBoot.h"

#include "engine/core/Layers.h"
#include "engine/data/Loader.h"
#include "engine/data/Resources.h"
#include "engine/data/ResourcesInternal.h"
#include "engine/data/SceneManager.h"
#include "engine/text/Excerpt.h"
#include "engine/text/Parse.h"

namespace vl {

bool DataBoot(const std::string& assetsDir, const std::string& sceneArg, std::string& error) {
    error.clear();
    Resources::SetRoot(assetsDir);
    const std::string path = Resources::Root() + "/build.json";
    std::string text;
    bool missing = false;
    // Only a missing file gets the prefix; other read errors pass through unchanged.
    if (!data::ReadDataFile(path, text, error, missing)) {
        if (missing) error = "no build list: " + error;
        return false;
    }
    data::BuildSettings settings;
    try {
        settings = data::ReadBuildSettings(text, PathExcerpt(path));
    } catch (const data::DataError& e) {
        error = e.what();
        return false;
    }
    if (settings.scenes.empty()) {
        error = PathExcerpt(path) + ": the build list names no scenes";
        return false;
    }
    for (const std::string& tag : settings.tags) {
        if (!Tags::IsDefined(tag)) Tags::Define(tag);
    }
    for (const auto& [index, name] : settings.layers) LayerMask::SetLayerName(index, name);
    SceneManager::SetBuildList(settings.scenes);

    std::string name;
    int index = 0;
    if (sceneArg.empty()) {
        name = settings.scenes.front();
    } else if (TryParseInt(sceneArg, index)) {
        name = SceneManager::GetSceneNameByBuildIndex(index);
        if (name.empty()) {
            // The subtraction cannot wrap, as an empty list was refused above.
            error = "scene index " + Excerpt(sceneArg) + " is not in the build list (build indices 0 to " +
                    std::to_string(settings.scenes.size() - 1) + ")";
            return false;
        }
    } else {
        name = sceneArg;
    }
    return SceneManager::LoadScene(name, LoadSceneMode::Single, &error);
}

}  // namespace vl
