#pragma once
// Templates and records by resource path: "UI/LobbyScreen" is assets/UI/LobbyScreen.json. Each path is
// read once and kept; every holder shares the one copy (records are const).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"

namespace vl::Resources {

// The assets folder (default "assets" under the working directory). Setting it forgets the cache.
void SetRoot(std::string assetsDir);
const std::string& Root();
// Forgets every cached template and record (tests; a new root).
void ClearCache();

// Null when there is no such file. A file that is malformed, holds something else or cannot be looked up
// (a name longer than the file system takes) is an error: logged without `error`, else returned in it
// and not logged (empty otherwise, a missing file included).
TemplateRef LoadTemplate(std::string_view path, std::string* error = nullptr);
std::shared_ptr<const void> LoadRecord(const RecordInfo& type, std::string_view path, std::string& error);

// Resource paths of the files under `folder` ("" is the whole tree, subfolders included) whose
// "$type" is `type`, in path order.
std::vector<std::string> List(std::string_view folder, std::string_view type);

// Load<Template>(path) gives a TemplateRef; Load<R>(path) a shared record of a VL_RECORD type R.
template <class T>
auto Load(std::string_view path) {
    if constexpr (std::is_same_v<T, Template>) {
        return LoadTemplate(path);
    } else {
        const RecordInfo* info = ComponentRegistry::FindRecord(typeid(T));
        std::shared_ptr<const T> out;
        if (!info) {
            LogErrorFormat("Resources.Load: {} is not a registered record type",
                           data::detail::TypeName(typeid(T)));
            return out;
        }
        std::string error;
        out = std::static_pointer_cast<const T>(LoadRecord(*info, path, error));
        if (!error.empty()) LogError(error);
        return out;
    }
}

// Every template (files with "$type": "Template") or every R (files with "$type" R's name) under
// `folder`, subfolders included, in path order. Files that fail to load are logged and left out.
template <class T>
auto LoadAll(std::string_view folder) {
    using Ptr = decltype(Load<T>(std::string_view{}));
    std::vector<Ptr> out;
    std::string type;
    if constexpr (std::is_same_v<T, Template>) {
        type = "Template";
    } else {
        const RecordInfo* info = ComponentRegistry::FindRecord(typeid(T));
        if (!info) {
            LogErrorFormat("Resources.LoadAll: {} is not a registered record type",
                           data::detail::TypeName(typeid(T)));
            return out;
        }
        type = info->name;
    }
    for (const std::string& p : List(folder, type)) {
        if (Ptr item = Load<T>(p)) out.push_back(std::move(item));
    }
    return out;
}

}  // namespace vl::Resources
