#pragma once
// What the loader asks of the resource cache while it reads a file, and data-file lookups that never
// throw. Internal to engine/data.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/ComponentRegistry.h"

namespace vl::data {

// The template at a resource path, read (and cached) on first use. `asInstance`: the naming file
// builds it as part of itself, so a template reached again while it is being read is a cycle. Throws
// DataError naming `where` (the naming file and JSON path) for a missing or broken template.
TemplateRef TemplateForData(const std::string& path, bool asInstance, const std::string& where);
// The record at a resource path, of `info`'s type. Throws DataError naming `where`.
std::shared_ptr<const void> RecordForData(const RecordInfo& info, const std::string& path,
                                          const std::string& where);

// A data file looked up without throwing: Unknown, with the reason, when the lookup itself fails (a name
// longer than the file system takes, a folder on the way that cannot be searched).
enum class FileState : std::uint8_t { Present, Missing, Unknown };
FileState StatFile(const std::string& file, std::string& reason);

// Reads a whole data file. False with `error` naming the file when it is missing, cannot be looked up or
// cannot be read; `missing` tells the first case apart. Paths in the error are cut for the log.
bool ReadDataFile(const std::string& file, std::string& text, std::string& error, bool& missing);

}  // namespace vl::data
