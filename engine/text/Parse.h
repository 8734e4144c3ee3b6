#pragma once
// Invariant number parsing that reports failure instead of throwing.
//
// Surrounding whitespace is allowed, nothing else: an optional sign, digits, and for floating point an
// optional '.' fraction and exponent, or "Infinity" / "-Infinity" / "NaN" (any case). No thousands
// separators, no hexadecimal, no trailing text. Each returns false, leaving `result` untouched, on empty
// text, stray characters or a value out of range; a float too small for its type reads as zero.
#include <cstdint>
#include <string_view>

namespace vl {

bool TryParseInt(std::string_view text, int& result);
bool TryParseInt64(std::string_view text, std::int64_t& result);
bool TryParseFloat(std::string_view text, float& result);
bool TryParseDouble(std::string_view text, double& result);

}  // namespace vl
