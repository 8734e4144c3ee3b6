#pragma once
// Composite text formatting with the conventional format strings the game's texts use, and number parsing
// that reports failure instead of throwing.
//
//   Format("{0:D2}:{1:D2}", 5, 7)            -> "05:07"
//   Format("{0:00}:{1:00}", 1.0f, 15)         -> "01:15"
//   Format("{0:F1} m", 2.25f)                 -> "2.3 m"      (halves round away from zero)
//   FormatNumber(1234567, "N0", "vi-VN")      -> "1.234.567"
//
// Items are "{index[,alignment][:format]}"; "{{" and "}}" are literal braces. Standard formats: D[n]
// (integers only), F[n], N[n], P[n], E[n], G[n], R, X[n]/x[n] (integers only); any other format string is a
// custom pattern of '0' and '#' digit placeholders, '.', ',' (grouping, or scaling by 1000 before the point),
// '%', quoted literals, '\' escapes and up to three ';' sections (positive;negative;zero). A float is taken
// to 7 significant digits (a double to 15) before a numeric format rounds it, so 2.675f with "F2" is "2.68".
// A malformed pattern, an index without an argument or a format that does not fit the argument throws
// FormatError naming the pattern and the position.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vl {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How numbers are written in one culture (only what formatting and the game need).
struct NumberCulture {
    std::string_view name;     // "" for the invariant culture
    std::string_view group;    // thousands separator
    std::string_view decimal;  // decimal separator
    std::string_view percent;  // what follows the number for "P": "%" or " %" (a space or no-break space)

    // "", "invariant", "en-US", "en-GB", "vi-VN", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR", "id-ID",
    // "ru-RU", "tr-TR", "ja-JP", "ko-KR", "zh-CN", "th-TH", or a bare language ("vi"); any case. Null when
    // unknown.
    static const NumberCulture* Find(std::string_view name);
    static const NumberCulture& Invariant();
    // The device's culture, which Format uses; invariant until the platform sets it.
    static const NumberCulture& Current();
    // False (and no change) for an unknown name.
    static bool SetCurrent(std::string_view name);
};

// One argument of Format: an integer of any width, a float, a double, a bool ("True"/"False"), a char or
// a string. It refers to strings without copying, so it lives only for the call.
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

std::string FormatArgs(const NumberCulture& culture, std::string_view pattern,
                       std::initializer_list<FormatArg> args);

// Composite formatting in the current culture.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatArgs(NumberCulture::Current(), pattern, {FormatArg(args)...});
}
// The named culture ("" = current); throws std::invalid_argument naming an unknown one.
const NumberCulture& CultureByName(std::string_view name);
// Composite formatting in a named culture.
template <class... Args>
std::string FormatIn(std::string_view culture, std::string_view pattern, const Args&... args) {
    return FormatArgs(CultureByName(culture), pattern, {FormatArg(args)...});
}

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

// Invariant parsing. Surrounding whitespace is allowed, nothing else: an optional sign, digits, and for
// floating point an optional '.' fraction and exponent, or "Infinity" / "-Infinity" / "NaN". Returns false
// (leaving result untouched) on empty text, stray characters or a value out of range.
bool TryParseInt(std::string_view text, int& result);
bool TryParseInt64(std::string_view text, std::int64_t& result);
bool TryParseFloat(std::string_view text, float& result);
bool TryParseDouble(std::string_view text, double& result);

}  // namespace vl
