#pragma once
// An event file read back for comparison: each line as "kind name k=v k=v", the values as their JSON
// text. Frame and time are left out; they depend on when the calls were made.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace services_test {

inline std::string Normalised(const std::string& line, const std::string& source, int number) {
    vl::json::Document doc = vl::json::ParseLine(line, source, number);
    vl::json::Value root = doc.root();
    vl::json::Value kind = root.Required("kind");
    vl::json::Value name = root.Required("name");
    std::string out = kind.String() + " " + name.String();
    if (std::optional<vl::json::Value> params = root.Optional("params")) {
        for (const vl::json::Member& m : params->Members())
            out += " " + std::string(m.key) + "=" + m.value.Dump();
    }
    return out;
}

// Every line of the file, or only those whose kind is in `kinds` when it is not empty.
inline std::vector<std::string> ReadNormalised(const std::string& path,
                                               const std::vector<std::string>& kinds = {}) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::string text = Normalised(line, path, number);
        if (!kinds.empty()) {
            bool wanted = false;
            for (const std::string& kind : kinds) wanted = wanted || text.rfind(kind + " ", 0) == 0;
            if (!wanted) continue;
        }
        out.push_back(std::move(text));
    }
    return out;
}

}  // namespace services_test
