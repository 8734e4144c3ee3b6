#pragma once
// What the loader asks of the resource cache while it reads a file. Internal to engine/data.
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

}  // namespace vl::data
