/*
 * Turns the comma-joined order text into a list of map ids and back, and fetches that text from
 * remote configuration. No state is kept between calls: the text is read only when ReadRemote is
 * called, and Parse works on whatever text its caller hands it.
 */
#include "game/foundation/flow/MapOrder.h"

#include "engine/core/Log.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "engine/text/Parse.h"

namespace MainGame::Controllers {

namespace {

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// "2, x,,4" gives {2, 4}: " x" is piece 2 and the empty text piece 3, each skipped with its own
// warning. A repeated id stays in the list as often as it occurs.
std::vector<std::int32_t> MapOrder::Parse(std::string_view orderString) {
    std::vector<std::int32_t> ids;
    if (Trim(orderString).empty()) {
        vl::LogWarning("Map order \"level_data_list\" is empty: no map has a place in the order.");
        return ids;
    }
    std::size_t place = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = orderString.find(',', start);
        const std::string_view raw = orderString.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        ++place;
        const std::string_view piece = Trim(raw);
        int id = 0;
        if (vl::TryParseInt(piece, id)) {
            ids.push_back(static_cast<std::int32_t>(id));
        } else {
            vl::LogWarningFormat(
                "Map order \"level_data_list\" = \"{}\": piece {} (\"{}\") is not a map id; skipped.",
                orderString, place, raw);
        }
        if (comma == std::string_view::npos) break;
        // After a trailing comma this equals the text's length, which substr accepts; the last
        // piece is then empty and the loop ends.
        start = comma + 1;
    }
    return ids;
}

std::string MapOrder::ReadRemote() { return vl::Sdk::RemoteConfig().GetValue(kRemoteKey).StringValue(); }

std::string MapOrder::Join(const std::vector<std::int32_t>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

}  // namespace MainGame::Controllers
