#pragma once
// Input echoed in a message, cut so that one line of the log stays one readable line whatever the input
// holds: a scene name of 100,000 characters, a path 1,200 deep, a key of 8 MB. Cuts never split a UTF-8
// sequence.
#include <cstddef>
#include <string>
#include <string_view>

namespace vl {

inline constexpr std::size_t kExcerptBytes = 40;       // of a quoted name, key or value
inline constexpr std::size_t kPathExcerptBytes = 160;  // of a path: its start and its end are kept

// The text when it has at most maxBytes bytes; else its first maxBytes and "...".
std::string Excerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);
// Excerpt(text) in double quotes.
std::string QuotedExcerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);
// The path when it has at most maxBytes bytes; else its start and its end (which names the file) around
// "...", maxBytes in all.
std::string PathExcerpt(std::string_view path, std::size_t maxBytes = kPathExcerptBytes);

}  // namespace vl
