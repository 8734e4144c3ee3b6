#pragma once
// Internal to engine/data: a JSON value read as a registered field's type (numbers, strings, enums,
// vectors, colours, layer masks, lists, structs, template and record paths), checked against the
// registry. Which local ids a reference may name is the file reader's business (RefReader).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataModel.h"
#include "engine/json/Json.h"

namespace vl::data {

// Reads a reference to an object or component of the same file (an id, or {"id": n, "path": "A/B"}).
class RefReader {
public:
    virtual RefDesc ReadRef(const TypeInfo& type, const json::Value& j) = 0;

protected:
    ~RefReader() = default;
};

class ValueReader {
public:
    // `refs` null: the file holds no references to objects (a record); giving one is an error.
    explicit ValueReader(RefReader* refs) : refs_(refs) {}

    Value Read(const TypeInfo& type, const json::Value& j);
    // Every member of the object `j` as a field of `info`; keys starting with '$' are comments.
    // `owner` names the fields' owner in errors ("component Mover").
    void ReadFields(const StructInfo& info, const json::Value& j, std::vector<FieldValue>& out,
                    const std::string& owner);

private:
    RefReader* refs_;
};

// Helpers the file reader shares for object properties.
int ReadLayer(const json::Value& j);               // a layer number or name
const std::string& ReadTag(const json::Value& j);  // a defined tag
Quaternion ReadEuler(const json::Value& j);        // Euler angles in degrees [x, y, z]
// [x, y(, z(, w))] or {"x": .., "y": ..} with absent components 0.
void ReadFloats(const json::Value& j, std::span<float> out, std::string_view what);

}  // namespace vl::data
