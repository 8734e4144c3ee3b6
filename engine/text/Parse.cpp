/*
 * Turns text into numbers for the four TryParse functions, which differ only in the type they hand
 * to two shared templates. The integer template runs its own digit loop, while the floating one
 * checks the grammar by hand and leaves the conversion to the standard library. Both trim the text
 * first and write the result only on a path that returns true.
 */
#include "engine/text/Parse.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace vl {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower needs a value that fits unsigned char, so a negative char from a non-ASCII byte
        // must be cast first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
bool ParseInteger(std::string_view text, T& result) {
    std::string_view s = TrimSpaces(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    // Accumulate the magnitude unsigned so the most negative value parses too.
    using U = std::make_unsigned_t<T>;
    // A negative number may go one further: for a 32-bit int the limit is 2147483648 instead of
    // 2147483647.
    const U limit = negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
    U value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        U digit = static_cast<U>(c - '0');
        // Tested before multiplying, so value never wraps. For int, 214748364 followed by 8 fails
        // as a positive, since (2147483647 - 8) / 10 is 214748363, but passes as a negative.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    // Negating in unsigned arithmetic is well defined even for the minimum, where negating the
    // signed value would overflow.
    result = negative ? static_cast<T>(0 - value) : static_cast<T>(value);
    return true;
}

// Checks the invariant number grammar and hands the text without a leading '+' to from_chars.
template <class T>
bool ParseFloating(std::string_view text, T& result) {
    std::string_view s = TrimSpaces(text);
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity")) {
        result = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    // Compares s, not body, so a NaN with a sign is not taken here and fails below for lack of
    // digits.
    if (EqualsIgnoreCase(s, "NaN")) {
        result = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    size_t i = 0, mantissaDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++mantissaDigits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++mantissaDigits;
    }
    // Digits on either side of the point will do: "5." and ".5" pass, "." does not.
    if (mantissaDigits == 0) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        size_t expStart = i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
        if (i == expStart) return false;
    }
    if (i != body.size()) return false;
    std::string clean;
    clean.reserve(body.size() + 1);
    if (negative) clean.push_back('-');
    clean.append(body);
    T value{};
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    // from_chars reports too large and too small with the same code, so a wider read tells them
    // apart: as a float, 1e39 fails and 1e-60 becomes zero with its sign kept.
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large is a failure, not infinity.
        long double wide = std::strtold(clean.c_str(), nullptr);
        if (std::fabs(wide) >= 1.0L) return false;
        result = negative ? -T(0) : T(0);
        return true;
    }
    if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) return false;
    result = value;
    return true;
}

}  // namespace

bool TryParseInt(std::string_view text, int& result) { return ParseInteger(text, result); }
bool TryParseInt64(std::string_view text, std::int64_t& result) { return ParseInteger(text, result); }
bool TryParseFloat(std::string_view text, float& result) { return ParseFloating(text, result); }
bool TryParseDouble(std::string_view text, double& result) { return ParseFloating(text, result); }

}  // namespace vl
