#pragma once
// An asset picked in the editor and stored by its project path: "Assets/Resources/UI/Screens/Lobby.json".
// The registry of screens keys each entry by the file name the path ends in.
#include <optional>
#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"

namespace ScreenMgr {

// The file name of a project path: the text after the last "/", without what follows the last "." when
// `withExtension` is false. Empty for an empty path; none when the path has no "/" (or, without the
// extension, no "." after it), so such an entry has no name to register under.
std::optional<std::string> FileNameOf(const std::string& path, bool withExtension);

// The resource path of a project path: what lies between the last folder named Resources (any case, with
// something before it) and the last "." after it. "Assets/Resources/UI/Screens/X.json" -> "UI/Screens/X";
// empty when the path does not have that shape.
std::string ResourcesPathOf(const std::string& path);

template <class T>
struct ObjectPathFromEditor {
    std::string objectGuid;  // the asset's project identifier
    std::string objectPath;  // "Assets/Resources/.../Name.ext"
    std::string objectType;  // the full type name of the asset's main component

    const std::string& GUID() const { return objectGuid; }
    const std::string& ObjectPath() const { return objectPath; }
    // The registered component type named by objectType; null when none is.
    const vl::ComponentInfo* ObjectType() const;
    std::optional<std::string> GetFileName(bool withExtention) const {
        return FileNameOf(objectPath, withExtention);
    }
};

const vl::ComponentInfo* ComponentTypeByFullName(const std::string& fullName);

template <class T>
const vl::ComponentInfo* ObjectPathFromEditor<T>::ObjectType() const {
    return ComponentTypeByFullName(objectType);
}

// Loads the asset an editor path names from the resources. Only the synchronous load is used.
template <class T>
struct ObjectResourcesLoader : ObjectPathFromEditor<T> {
    vl::TemplateRef Asset;  // the last loaded template

    std::string ResourcesPath() const { return ResourcesPathOf(this->objectPath); }
    // The template at ResourcesPath(); null when there is none (a broken file is logged by the engine).
    vl::TemplateRef LoadObjectFromResources();
    // The same, handed to `callback` (at once: the engine's resource load is synchronous).
    template <class F>
    void LoadObjectFromResourcesAsync(F&& callback) {
        callback(LoadObjectFromResources());
    }
    void UnloadObject() { Asset.reset(); }
};

vl::TemplateRef LoadTemplateAt(const std::string& resourcesPath);

template <class T>
vl::TemplateRef ObjectResourcesLoader<T>::LoadObjectFromResources() {
    Asset = LoadTemplateAt(ResourcesPath());
    return Asset;
}

// Data: {"objectGuid": "...", "objectPath": "Assets/Resources/UI/Screens/X.json", "objectType": "..."}.
template <class T>
inline const char* VlStructName(ObjectPathFromEditor<T>*) {
    return "ObjectPathFromEditor";
}
template <class T>
inline void VlDescribeStruct(ObjectPathFromEditor<T>*, vl::FieldList<ObjectPathFromEditor<T>>& fields) {
    fields.Add("objectGuid", &ObjectPathFromEditor<T>::objectGuid)
        .Add("objectPath", &ObjectPathFromEditor<T>::objectPath)
        .Add("objectType", &ObjectPathFromEditor<T>::objectType);
}
template <class T>
inline const char* VlStructName(ObjectResourcesLoader<T>*) {
    return "ObjectResourcesLoader";
}
template <class T>
inline void VlDescribeStruct(ObjectResourcesLoader<T>*, vl::FieldList<ObjectResourcesLoader<T>>& fields) {
    fields.Add("objectGuid", &ObjectResourcesLoader<T>::objectGuid)
        .Add("objectPath", &ObjectResourcesLoader<T>::objectPath)
        .Add("objectType", &ObjectResourcesLoader<T>::objectType);
}

}  // namespace ScreenMgr
