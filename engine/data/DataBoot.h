#pragma once
// The runner's start: reads assets/build.json (the build list, the game's tags and layer names) and
// loads the first scene.
#include <string>

namespace vl {

// `sceneArg` is a scene name or a build index ("" is index 0). False with `error` set for an unreadable
// or malformed build list, a scene that is not in it, or a scene file that fails to load.
bool DataBoot(const std::string& assetsDir, const std::string& sceneArg, std::string& error);

}  // namespace vl
