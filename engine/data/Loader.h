#pragma once
// The JSON side of engine/data: reads scene, template, record and build-list files into the checked
// model of DataModel.h (field values through ValueReader.h). Internal.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/DataModel.h"

namespace vl::data {

// Each throws DataError naming `file` and the place: line and column for malformed text, the JSON
// pointer for anything else.
std::unique_ptr<FileDesc> ReadScene(std::string_view text, const std::string& file);
std::unique_ptr<FileDesc> ReadTemplate(std::string_view text, const std::string& file);
// Fills a new record of `info`'s type.
std::shared_ptr<void> ReadRecord(const RecordInfo& info, std::string_view text, const std::string& file);

struct BuildSettings {
    std::vector<std::string> scenes;                  // by build index
    std::vector<std::string> tags;                    // the game's own tags
    std::vector<std::pair<int, std::string>> layers;  // the game's own layer names
};
BuildSettings ReadBuildSettings(std::string_view text, const std::string& file);

// Whole file; false with `error` naming the path when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace vl::data
