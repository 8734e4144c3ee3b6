#pragma once
// One value written with one format string, the way the game's texts format numbers.
//
//   FormatNumber(1234567, "N0", "vi-VN")      -> "1.234.567"
//   ToString(FormatArg(7), "000")             -> "007"
//   ToString(0.1f)                            -> "0.1"
//
// Standard formats: D[n] (integers only), F[n], N[n], P[n], E[n], G[n], R, X[n]/x[n] (integers only); any
// other format string is a custom pattern of '0' and '#' digit placeholders, '.', ',' (grouping, or scaling
// by 1000 before the point), '%', quoted literals, '\' escapes and up to three ';' sections
// (positive;negative;zero). A float is taken to 7 significant digits (a double to 15) before a numeric
// format rounds it, halves away from zero, so 2.675f with "F2" is "2.68". A format that does not fit the
// argument throws FormatError.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/text/NumberCulture.h"

namespace vl {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value to format: an integer of any width, a float, a double, a bool ("True"/"False"), a char or a
// string. It refers to strings without copying, so it lives only for the call.
class FormatArg {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Float, Double, Bool, Char, String };

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T v) : kind_(Kind::Signed), bits_(sizeof(T) * 8), i_(v) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : kind_(Kind::Unsigned), bits_(sizeof(T) * 8), u_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
    FormatArg(char c) : kind_(Kind::Char), i_(0), c_(c) {}
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(const char* s) : kind_(Kind::String), i_(0), s_(s ? std::string_view(s) : std::string_view()) {}
    FormatArg(std::string_view s) : kind_(Kind::String), i_(0), s_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::String), i_(0), s_(s) {}

    Kind kind() const { return kind_; }
    int bits() const { return bits_; }  // width of an integer argument, for hexadecimal of negatives
    std::int64_t asSigned() const { return i_; }
    std::uint64_t asUnsigned() const { return u_; }
    double asDouble() const { return d_; }
    std::string_view asString() const { return kind_ == Kind::Char ? std::string_view(&c_, 1) : s_; }

private:
    Kind kind_;
    std::uint8_t bits_ = 64;
    union {
        std::int64_t i_;
        std::uint64_t u_;
        double d_;
    };
    std::string_view s_;
    char c_ = 0;
};

// One value with one format string ("N0", "F2", "00", ...), in the named culture ("" = current culture;
// an unknown name throws std::invalid_argument naming it).
std::string FormatNumber(const FormatArg& value, std::string_view format, std::string_view culture = {});

// Invariant default text of a number: shortest text that reads back to the same value ("0.1", "1E-05",
// "1E+07", "Infinity", "NaN").
std::string ToString(float value);
std::string ToString(double value);
// The argument's text in the invariant culture with a format ("F2", "N0", "00", ...; empty = default text).
std::string ToString(const FormatArg& value, std::string_view format);
template <std::integral T>
std::string ToString(T value) {
    return ToString(FormatArg(value), {});
}

namespace text::detail {
// Appends `arg` written with `format` (empty: its default text). A failure names `pattern`, the whole
// text the format came from, and `position`, where its item starts.
void AppendFormatted(std::string& out, const FormatArg& arg, std::string_view format,
                     const NumberCulture& culture, std::string_view pattern, std::size_t position);
[[noreturn]] void FailFormat(std::string_view pattern, std::size_t position, std::string_view what);
}  // namespace text::detail

}  // namespace vl
