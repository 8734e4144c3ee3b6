#pragma once
// Clips, controllers and avatars as data: JSON files under the assets folder, found by resource path
// (folder/name without extension, "Animations/Player" -> <assets>/Animations/Player.json). The
// formats are written down in engine/README.md ("Animation data"). A file is read once and shared;
// a file that is unreadable or wrong is refused with an error naming the file and the place in it.
#include <memory>
#include <string>
#include <string_view>

namespace vl {

class AnimationClip;
class AnimatorController;
class Avatar;

namespace AnimationAssets {
// The folder resource paths start from: the data library's resource root (Resources::Root) unless
// set here; SetRoot("") follows it again.
void SetRoot(std::string folder);
const std::string& Root();
// The file a resource path names; a path ending in ".json" or starting with "/" is taken as it is.
std::string FileFor(std::string_view resourcePath);

// Null, with the error logged (and copied to `error` when given), when the file cannot be used.
std::shared_ptr<const AnimationClip> LoadClip(std::string_view resourcePath, std::string* error = nullptr);
std::shared_ptr<const AnimatorController> LoadController(std::string_view resourcePath,
                                                         std::string* error = nullptr);
std::shared_ptr<const Avatar> LoadAvatar(std::string_view resourcePath, std::string* error = nullptr);

// The same from JSON text; `source` names it in errors. Clips a controller names by resource path
// are loaded from files.
std::shared_ptr<const AnimationClip> ParseClip(std::string_view json, std::string_view source,
                                               std::string* error = nullptr);
std::shared_ptr<const AnimatorController> ParseController(std::string_view json, std::string_view source,
                                                          std::string* error = nullptr);
std::shared_ptr<const Avatar> ParseAvatar(std::string_view json, std::string_view source,
                                          std::string* error = nullptr);

// Forgets every loaded file (the next load reads it again). Animators keep what they hold.
void ClearCache();
}  // namespace AnimationAssets

}  // namespace vl
