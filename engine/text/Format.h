#pragma once
// Composite text formatting with the conventional format strings the game's texts use.
//
//   Format("{0:D2}:{1:D2}", 5, 7)            -> "05:07"
//   Format("{0:00}:{1:00}", 1.0f, 15)         -> "01:15"
//   Format("{0:F1} m", 2.25f)                 -> "2.3 m"      (halves round away from zero)
//   FormatIn("vi-VN", "{0:N0}", 1234567)      -> "1.234.567"
//
// Items are "{index[,alignment][:format]}", the format as NumberFormat.h describes; "{{" and "}}" are
// literal braces. A malformed pattern, an index without an argument or a format that does not fit the
// argument throws FormatError naming the pattern and the position.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/text/NumberCulture.h"
#include "engine/text/NumberFormat.h"

namespace vl {

std::string FormatArgs(const NumberCulture& culture, std::string_view pattern,
                       std::initializer_list<FormatArg> args);

// Composite formatting in the current culture.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatArgs(NumberCulture::Current(), pattern, {FormatArg(args)...});
}
// Composite formatting in a named culture ("" = current; an unknown name throws std::invalid_argument).
template <class... Args>
std::string FormatIn(std::string_view culture, std::string_view pattern, const Args&... args) {
    return FormatArgs(CultureByName(culture), pattern, {FormatArg(args)...});
}

}  // namespace vl
