#pragma once
// The map order: the remote text "level_data_list" (map ids joined by ",", for example "2,3,1,4,5")
// read as a list. One parser for every reader of the order (the game manager, the level select), so they
// never disagree on what a malformed order means.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MainGame::Controllers {

class MapOrder {
public:
    MapOrder() = delete;

    static constexpr std::string_view kRemoteKey = "level_data_list";

    // The map ids in order. Each piece between commas is trimmed and read as a decimal int32; a piece
    // that does not read (empty, text, out of range) is skipped with a warning naming it and its place,
    // and an order with nothing in it gives an empty list with one warning.
    static std::vector<std::int32_t> Parse(std::string_view orderString);

    // The remote value as it reads now: the built-in default before the fetch, "" before any default.
    static std::string ReadRemote();

    // The ids joined with ",", as the order's own text has them.
    static std::string Join(const std::vector<std::int32_t>& ids);
};

}  // namespace MainGame::Controllers
