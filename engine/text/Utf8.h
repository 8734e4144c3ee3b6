#pragma once
// UTF-8 decoding that takes only well-formed sequences: no overlong forms, no surrogates, nothing above
// U+10FFFF.
#include <cstddef>
#include <string_view>

namespace vl {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at s[i] (i < s.size()) and moves i past it. An ill-formed sequence
// reads as U+FFFD and i moves past its maximal subpart only: the longest start of a well-formed sequence
// (at least one byte), so the byte that broke it is read again as the start of the next one. "\xE2\x82"
// then "A" is U+FFFD, 'A'; "\xC0\xAF" (an overlong '/') is U+FFFD, U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& i);

// The largest cut <= `at` (at most s.size()) that does not fall inside a multi-byte sequence.
std::size_t Utf8Boundary(std::string_view s, std::size_t at);

}  // namespace vl
