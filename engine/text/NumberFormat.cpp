/*
 * Turns one value and one format string into text, rounding on decimal digits instead of in binary
 * arithmetic. AppendValue is the common entry: it settles text, booleans and non-finite numbers
 * first, then sends the rest to the default text, a one-letter standard format or a custom
 * pattern. Apart from hexadecimal, which works on the bits, these turn the argument into a Decimal
 * and append its digits and the culture's separators to the caller's string. A custom pattern is
 * split into sections, analysed and then rendered; the last two steps both read it through
 * WalkSection, so they agree on which characters are placeholders.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/text/Excerpt.h"

namespace vl {

namespace text::detail {

[[noreturn]] void FailFormat(std::string_view pattern, std::size_t position, std::string_view what) {
    throw FormatError("format " + QuotedExcerpt(pattern) + " at " + std::to_string(position) + ": " +
                      std::string(what));
}

}  // namespace text::detail

// ---------------------------------------------------------------------------------------------------------
// Decimal digits of a value

namespace {

// value = 0.digits x 10^scale; digits has no leading or trailing zeros and is empty for zero.
struct Decimal {
    // Zero can still carry the sign, from -0.0 or from a small negative value rounded away, so the
    // writers that take floating-point values test isZero() before putting a '-'.
    bool negative = false;
    // 123.45 is "12345" with scale 3, 0.05 is "5" with scale -1 and 1200 is "12" with scale 4.
    std::string digits;
    int scale = 0;

    bool isZero() const { return digits.empty(); }

    // Restores the normal form after digits were loaded or rounded. Each leading zero removed
    // lowers scale by one, so "00123" with scale 5 becomes "123" with scale 3. Trailing zeros go
    // without touching scale, as they add nothing to 0.digits.
    void Trim() {
        size_t first = digits.find_first_not_of('0');
        if (first == std::string::npos) {
            digits.clear();
            scale = 0;
            return;
        }
        digits.erase(0, first);
        scale -= static_cast<int>(first);
        digits.erase(digits.find_last_not_of('0') + 1);
    }

    // Keeps `keep` leading digits, rounding half away from zero on the decimal digits.
    void RoundAt(int keep) {
        if (keep >= static_cast<int>(digits.size())) return;
        // The value is then below a tenth of the rounding unit and cannot round up: 0.04 to no
        // decimals has scale -1, so keep is -1 and the result is zero.
        if (keep < 0) {
            digits.clear();
            scale = 0;
            return;
        }
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            // Nines at the end would turn into zeros, so they are dropped and the digit before
            // them goes up. When only nines were kept, or nothing at all, a single 1 one place
            // higher remains: 9.96 to one decimal keeps "99" and becomes "1" with scale 2, which
            // is 10.
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') --i;
            if (i < 0) {
                digits = "1";
                scale += 1;
            } else {
                digits[i]++;
                digits.resize(i + 1);
            }
        }
        Trim();
    }
    // The integer part takes scale digits, so 2.675 (scale 1) to two decimals keeps three: "267",
    // which the dropped 5 raises to "268".
    void RoundDecimals(int decimals) { RoundAt(scale + decimals); }

    // Digits of the integer part, "" for zero.
    std::string IntegerPart() const {
        if (scale <= 0 || digits.empty()) return {};
        // The stored digits may end before the integer part does: "12" with scale 4 needs two
        // zeros appended to give "1200".
        std::string s = digits.substr(0, std::min<size_t>(scale, digits.size()));
        s.append(scale - s.size(), '0');
        return s;
    }
    // k counts from 0 just after the point. Places outside the stored digits are implied zeros:
    // for 0.05, k = 0 gives index -1 and '0', k = 1 gives '5'.
    char FractionDigit(int k) const {
        int index = scale + k;
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
    // Counts the zeros right after the point too: 0.05 gives 1 - (-1) = 2.
    int FractionLength() const { return std::max(0, static_cast<int>(digits.size()) - scale); }
};

Decimal FromUnsigned(std::uint64_t v, bool negative) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    Decimal d;
    d.negative = negative;
    d.digits.assign(buf, r.ptr);
    // All digits belong to the integer part here, so scale is their count. Trim leaves it alone
    // when it cuts the zeros of 1200, and it empties the lone "0" of a zero.
    d.scale = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

// Parses to_chars' scientific output "d.ddde+XX".
Decimal FromScientific(const char* begin, const char* end) {
    Decimal d;
    const char* p = begin;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    const char* e = std::find(p, end, 'e');
    for (const char* q = p; q < e; ++q)
        if (*q != '.') d.digits.push_back(*q);
    int exponent = 0;
    if (e < end) {
        const char* q = e + 1;
        // from_chars accepts a leading '-' but not a '+'.
        if (*q == '+') ++q;
        std::from_chars(q, end, exponent);
    }
    // The text has one digit before the point and 0.digits has none, hence the extra one:
    // "1.5e+01" gives "15" with scale 2.
    d.scale = exponent + 1;
    d.Trim();
    return d;
}

// Shortest digits that read back to the same value.
template <class T>
Decimal Shortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    Decimal d = FromScientific(buf, r.ptr);
    d.negative = std::signbit(v);
    return d;
}

// Correctly rounded to `significant` digits.
Decimal Significant(double v, int significant) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    Decimal d = FromScientific(buf, r.ptr);
    d.negative = std::signbit(v);
    return d;
}

// 2.675f is really about 2.67499995. Taken to 7 digits it reads 2.675000, so "F2" gives 2.68;
// rounding the raw value would give 2.67.
constexpr int kFloatDigits = 7;    // significant digits a float is taken to before a numeric format
constexpr int kDoubleDigits = 15;  // likewise for a double

bool IsInteger(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Signed || a.kind() == FormatArg::Kind::Unsigned;
}
bool IsFloating(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Float || a.kind() == FormatArg::Kind::Double;
}

Decimal IntegerDecimal(const FormatArg& a) {
    if (a.kind() == FormatArg::Kind::Unsigned) return FromUnsigned(a.asUnsigned(), false);
    std::int64_t v = a.asSigned();
    // Negates in unsigned arithmetic, because the lowest 64-bit value has no positive counterpart
    // in std::int64_t and negating it there would overflow.
    std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// The value as numeric formats see it: exact for integers, 7 or 15 significant digits for floating point.
Decimal FormattingDecimal(const FormatArg& a) {
    if (IsInteger(a)) return IntegerDecimal(a);
    return Significant(a.asDouble(), a.kind() == FormatArg::Kind::Float ? kFloatDigits : kDoubleDigits);
}

// The non-finite texts of the invariant culture; empty for a finite value.
std::string_view NonFinite(const FormatArg& a) {
    if (!IsFloating(a)) return {};
    double v = a.asDouble();
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return {};
}

void AppendGrouped(std::string& out, const std::string& integer, const NumberCulture& c, bool group) {
    // IntegerPart returns "" for a value below 1, which still has to show a 0 before the point.
    if (integer.empty()) {
        out.push_back('0');
        return;
    }
    for (size_t i = 0; i < integer.size(); ++i) {
        out.push_back(integer[i]);
        // A separator follows a digit when a nonzero multiple of three digits is still to come: in
        // "1234567" after the 1 (6 left) and after the 4 (3 left).
        size_t left = integer.size() - 1 - i;
        if (group && left > 0 && left % 3 == 0) out.append(c.group);
    }
}

void AppendFixed(std::string& out, Decimal d, int decimals, bool group, const NumberCulture& c) {
    // Works on its own copy of the value. Rounding has to precede both the sign test and the
    // integer part, since it can carry into it: 9.99 to one decimal is "10.0".
    d.RoundDecimals(decimals);
    // A value that rounds to zero shows no sign.
    if (d.negative && !d.isZero()) out.push_back('-');
    AppendGrouped(out, d.IntegerPart(), c, group);
    if (decimals > 0) {
        out.append(c.decimal);
        for (int k = 0; k < decimals; ++k) out.push_back(d.FractionDigit(k));
    }
}

void AppendExponent(std::string& out, char e, int exponent, int minDigits, bool alwaysSign) {
    out.push_back(e);
    if (exponent < 0) {
        out.push_back('-');
        exponent = -exponent;
    } else if (alwaysSign) {
        out.push_back('+');
    }
    // Padding counts digits without the sign, so an exponent of 7 is "07" with minDigits 2 and
    // "007" with 3.
    std::string digits = std::to_string(exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
    out.append(digits);
}

// "G": fixed notation unless the exponent is past maxDigits or below -5.
void AppendGeneral(std::string& out, const Decimal& d, int maxDigits, char e, const NumberCulture& c) {
    if (d.negative && !d.isZero()) out.push_back('-');
    if (d.isZero()) {
        out.push_back('0');
        return;
    }
    // The exponent shown is scale - 1. With maxDigits 7, 1000000 has scale 7 and stays fixed while
    // 10000000 has scale 8 and becomes "1E+07"; 0.0001 has scale -3 and stays fixed while 0.00001
    // has scale -4 and becomes "1E-05".
    if (d.scale > maxDigits || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.append(c.decimal);
            out.append(d.digits, 1);
        }
        AppendExponent(out, e, d.scale - 1, 2, true);
        return;
    }
    AppendGrouped(out, d.IntegerPart(), c, false);
    int fraction = d.FractionLength();
    if (fraction > 0) {
        out.append(c.decimal);
        for (int k = 0; k < fraction; ++k) out.push_back(d.FractionDigit(k));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Custom numeric patterns

struct CustomSection {
    std::string_view text;
    int intPlaceholders = 0;
    // In "#,##0" this is 3 of 4 placeholders, so at least 4 - 3 = 1 integer digit shows. With -1
    // no digit is forced, and "#" writes nothing for zero.
    int firstIntZero = -1;  // index among integer placeholders of the first '0'
    int decPlaceholders = 0;
    // Position of the last '0' after the point, counted from 1: for "0.#0" it is 2, so the '#'
    // before it shows a digit as well.
    int lastDecZero = 0;  // decimals that always show
    bool hasPoint = false;
    bool grouping = false;
    int scalePowers = 0;  // powers of ten applied before formatting (% +2, per mille +3, trailing ',' -3)
};

// Calls f(kind, piece) over a section: kind is the format character, or 0 for literal text in piece.
template <class F>
void WalkSection(std::string_view s, F&& f) {
    for (size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        if (ch == '\'' || ch == '"') {
            size_t close = s.find(ch, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (close == std::string_view::npos) close = s.size();
            f('\0', s.substr(i + 1, close - i - 1));
            i = close;
        } else if (ch == '\\') {
            // A backslash with nothing after it is dropped.
            if (i + 1 < s.size()) f('\0', s.substr(i + 1, 1));
            ++i;
        } else if (s.compare(i, 3, "\u2030") == 0) {
            // 'm' cannot be mistaken for a letter m in the pattern, which arrives as literal text
            // with kind 0. The sign is three bytes long in UTF-8, so i skips two more besides the
            // loop's own step.
            f('m', s.substr(i, 3));
            i += 2;
        } else if (ch == '0' || ch == '#' || ch == '.' || ch == ',' || ch == '%') {
            f(ch, s.substr(i, 1));
        } else {
            // Literal text passes byte by byte. The bytes of a multi-byte UTF-8 character lie
            // outside ASCII, so none is taken for a format character and they come out in order.
            f('\0', s.substr(i, 1));
        }
    }
}

CustomSection Analyze(std::string_view text) {
    CustomSection c;
    c.text = text;
    // commaPos is the number of integer placeholders before the latest comma, and commaRun how
    // many commas stand at that spot. Commas before the first placeholder or after the point have
    // no effect.
    int commaPos = -1, commaRun = 0;
    WalkSection(text, [&](char kind, std::string_view) {
        switch (kind) {
            case '0':
            case '#':
                if (!c.hasPoint) {
                    if (kind == '0' && c.firstIntZero < 0) c.firstIntZero = c.intPlaceholders;
                    ++c.intPlaceholders;
                } else {
                    ++c.decPlaceholders;
                    if (kind == '0') c.lastDecZero = c.decPlaceholders;
                }
                break;
            case '.':
                c.hasPoint = true;
                break;
            case ',':
                if (!c.hasPoint && c.intPlaceholders > 0) {
                    if (commaPos == c.intPlaceholders) {
                        ++commaRun;
                    } else {
                        // More placeholders came after the earlier comma, so that one was for
                        // grouping.
                        if (commaPos >= 0) c.grouping = true;
                        commaPos = c.intPlaceholders;
                        commaRun = 1;
                    }
                }
                break;
            case '%':
                c.scalePowers += 2;
                break;
            case 'm':
                c.scalePowers += 3;
                break;
            default:
                break;
        }
    });
    // Commas right before the point (or the end of the digits) divide by 1000 each; elsewhere they group.
    if (commaPos >= 0) {
        // "0,," ends with commaPos 1 of 1 and a run of 2, so the value is divided by a million.
        // "#,##0," does both: its first comma groups and its last divides by 1000, so 1234567
        // shows as "1,235" with en-US separators.
        if (commaPos == c.intPlaceholders)
            c.scalePowers -= 3 * commaRun;
        else
            c.grouping = true;
    }
    return c;
}

// Returns one to three views into format, so the first section is there even for an empty format.
// Quotes and escapes are read as in WalkSection, so a ';' inside them does not split. After two
// splits, further ones stay in the third section as literal text.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == ';' && out.size() < 2) {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(format.substr(start));
    return out;
}

void RenderCustom(std::string& out, const CustomSection& c, Decimal d, bool showSign,
                  const NumberCulture& cul) {
    // The caller must already have applied c.scalePowers to d; only rounding to the pattern's
    // decimals is left to do.
    d.RoundDecimals(c.decPlaceholders);
    std::string integer = d.IntegerPart();
    // Each placeholder from the first '0' onward demands a digit: "0##" gives 3 - 0 = 3, so 5 is
    // written "005".
    int minInt = c.firstIntZero >= 0 ? c.intPlaceholders - c.firstIntZero : 0;
    if (static_cast<int>(integer.size()) < minInt) integer.insert(0, minInt - integer.size(), '0');
    // Shows the decimals the value has, up to the placeholders, but no fewer than the zeros
    // demand: with "0.0##", 1.25 shows two and 2 shows one, as "2.0".
    int decimals = std::max(std::min(d.FractionLength(), c.decPlaceholders), c.lastDecZero);

    if (showSign && d.negative && !d.isZero()) out.push_back('-');
    const int length = static_cast<int>(integer.size());
    // Negative when the number has more digits than the pattern has places. 12345 in "00-00" gives
    // -1, so the first placeholder writes "12" and the result is "123-45".
    const int skip = c.intPlaceholders - length;  // leading placeholders with no digit to show
    int emitted = 0;                              // integer digits written so far
    auto emitDigits = [&](int count) {
        for (int i = 0; i < count; ++i, ++emitted) {
            out.push_back(integer[emitted]);
            // Groups are counted from the digits still to come, not from where the comma stands,
            // so "#,0" and "#,##0" group alike. Padding zeros count as well: 5 in "0,000" is
            // "0,005" with en-US separators.
            int left = length - 1 - emitted;
            if (c.grouping && left > 0 && left % 3 == 0) out.append(cul.group);
        }
    };
    int intIndex = 0, decIndex = 0;
    bool afterPoint = false;
    WalkSection(c.text, [&](char kind, std::string_view piece) {
        switch (kind) {
            case '0':
            case '#':
                if (!afterPoint) {
                    if (intIndex == 0 && skip < 0)
                        emitDigits(1 - skip);  // digits beyond the placeholders all go at the first
                    else if (intIndex >= skip)
                        emitDigits(1);
                    ++intIndex;
                } else {
                    if (decIndex < decimals) out.push_back(d.FractionDigit(decIndex));
                    ++decIndex;
                }
                break;
            case '.':
                // Further points in the section are ignored.
                if (afterPoint) break;
                afterPoint = true;
                // A pattern without integer placeholders still shows the integer part, before the point.
                if (c.intPlaceholders == 0) emitDigits(length);
                // Without decimals to show the point goes too: 2 in "0.##" is "2".
                if (decimals > 0) out.append(cul.decimal);
                break;
            case ',':
                break;
            case '%':
                // Custom patterns write the bare sign; the spacing in cul.percent applies to "P".
                out.push_back('%');
                break;
            case 'm':
                out.append(piece);
                break;
            default:
                out.append(piece);
                break;
        }
    });
}

void AppendCustom(std::string& out, const FormatArg& arg, std::string_view format, const NumberCulture& cul) {
    Decimal value = FormattingDecimal(arg);
    std::vector<std::string_view> sections = SplitSections(format);
    auto sectionFor = [&](size_t i) {
        return i < sections.size() && !sections[i].empty() ? sections[i] : sections[0];
    };

    bool negative = value.negative && !value.isZero();
    // A missing or empty negative section falls back to the first one, which then keeps the sign:
    // -5 is "-5" in "0" but "(5)" in "0;(0)".
    size_t chosen = negative && sections.size() >= 2 && !sections[1].empty() ? 1 : 0;
    if (value.isZero() && sections.size() >= 3) chosen = sections[2].empty() ? 0 : 2;
    CustomSection c = Analyze(sectionFor(chosen));
    Decimal scaled = value;
    // Zero must keep scale 0. With -3 from a trailing comma, FractionLength would report three
    // decimals, and "0,.###" would show "0.000" instead of "0".
    if (!scaled.isZero()) scaled.scale += c.scalePowers;
    if (chosen == 1) scaled.negative = false;  // the negative section writes its own sign

    // A value that rounds to zero takes the zero section when there is one.
    Decimal rounded = scaled;
    // Only rounding reveals this case: -0.004 in "0.00;(0.00);none" first picks the negative
    // section, whose two decimals leave zero, so "none" is written.
    rounded.RoundDecimals(c.decPlaceholders);
    if (rounded.isZero() && chosen != 2 && sections.size() >= 3 && !sections[2].empty()) {
        RenderCustom(out, Analyze(sections[2]), Decimal{}, false, cul);
        return;
    }
    RenderCustom(out, c, scaled, chosen == 0, cul);
}

// ---------------------------------------------------------------------------------------------------------
// One argument with one format string

void AppendHex(std::string& out, const FormatArg& arg, int minDigits, bool upper) {
    // A signed value is sign-extended to 64 bits, so an 8-bit -1 arrives as all ones and the mask
    // below cuts it to "FF". A 64-bit argument skips the mask because shifting by 64 is undefined.
    std::uint64_t v = arg.kind() == FormatArg::Kind::Unsigned ? arg.asUnsigned()
                                                              : static_cast<std::uint64_t>(arg.asSigned());
    // Negative values show their two's complement at the argument's own width.
    if (arg.bits() < 64) v &= (std::uint64_t{1} << arg.bits()) - 1;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string digits(buf, r.ptr);
    if (upper)
        for (char& ch : digits) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // minDigits is -1 when the format gives no precision. The cast keeps the comparison signed;
    // against an unsigned size, -1 would become a huge number.
    if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
    out.append(digits);
}

// The digits of the default text and the exponent beyond which it switches to scientific notation.
Decimal DefaultDigits(const FormatArg& arg, int& maxDigits) {
    Decimal d;
    int floor = 0;
    switch (arg.kind()) {
        case FormatArg::Kind::Float:
            // Goes back to float before taking the shortest digits, since 0.1f needs only "0.1" as
            // a float but "0.10000000149011612" as a double.
            d = Shortest(static_cast<float>(arg.asDouble())), floor = kFloatDigits;
            break;
        case FormatArg::Kind::Double:
            d = Shortest(arg.asDouble()), floor = kDoubleDigits;
            break;
        default:
            d = IntegerDecimal(arg), floor = d.scale;
            break;
    }
    // A value with more digits than the floor raises the limit: 16777216f has 8 digits and scale
    // 8, so it stays in fixed notation. For integers the limit is at least scale, so they are
    // written in full however large.
    maxDigits = std::max<int>(static_cast<int>(d.digits.size()), floor);
    return d;
}

void AppendDefault(std::string& out, const FormatArg& arg, const NumberCulture& cul, char e = 'E') {
    switch (arg.kind()) {
        case FormatArg::Kind::Bool:
            out.append(arg.asSigned() ? "True" : "False");
            return;
        case FormatArg::Kind::Char:
        case FormatArg::Kind::String:
            out.append(arg.asString());
            return;
        default: {
            int maxDigits = 0;
            Decimal d = DefaultDigits(arg, maxDigits);
            AppendGeneral(out, d, maxDigits, e, cul);
            return;
        }
    }
}

// A format that does not fit is rejected before anything of the item is appended to out.
void AppendValue(std::string& out, const FormatArg& arg, std::string_view format, const NumberCulture& cul,
                 std::string_view pattern, size_t position) {
    // Strings and booleans ignore the format, as they have no numeric form.
    if (arg.kind() == FormatArg::Kind::String || arg.kind() == FormatArg::Kind::Char ||
        arg.kind() == FormatArg::Kind::Bool) {
        AppendDefault(out, arg, cul);
        return;
    }
    // Has to come before the digit code, which would take the letters of "inf" or "nan" for
    // digits. It also precedes the format checks, so NaN prints as "NaN" whatever the format.
    if (std::string_view nf = NonFinite(arg); !nf.empty()) {
        out.append(nf);
        return;
    }
    if (format.empty()) {
        AppendDefault(out, arg, cul);
        return;
    }
    // A standard format is one letter and an optional precision; anything else is a custom pattern.
    bool standard =
        std::isalpha(static_cast<unsigned char>(format[0])) && format.size() <= 3 &&
        std::all_of(format.begin() + 1, format.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    // The length limit keeps a standard precision at 99 or below, so "F100" is read as a custom
    // pattern. A lone letter counts as standard, and an unknown one ends in the error at the
    // bottom of the switch.
    if (!standard) {
        AppendCustom(out, arg, format, cul);
        return;
    }
    char letter = format[0];
    // -1 means no precision was given; the cases below replace it with their default or let it
    // disable padding.
    int precision = -1;
    if (format.size() > 1) std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'D': {
            if (!IsInteger(arg))
                text::detail::FailFormat(pattern, position, "\"D\" needs an integer argument");
            Decimal d = IntegerDecimal(arg);
            if (d.negative) out.push_back('-');
            std::string digits = d.IntegerPart();
            if (digits.empty()) digits = "0";
            // Precision counts digits without the sign: -5 with "D3" is "-005".
            if (static_cast<int>(digits.size()) < precision) out.append(precision - digits.size(), '0');
            out.append(digits);
            return;
        }
        case 'X':
            if (!IsInteger(arg))
                text::detail::FailFormat(pattern, position, "\"X\" needs an integer argument");
            AppendHex(out, arg, precision, letter == 'X');
            return;
        case 'F':
            AppendFixed(out, FormattingDecimal(arg), precision < 0 ? 2 : precision, false, cul);
            return;
        case 'N':
            AppendFixed(out, FormattingDecimal(arg), precision < 0 ? 2 : precision, true, cul);
            return;
        case 'P': {
            Decimal d = FormattingDecimal(arg);
            // Adding 2 to scale multiplies by 100 without any rounding: 0.125 with "P1" shows 12.5
            // before the percent text.
            if (!d.isZero()) d.scale += 2;
            AppendFixed(out, d, precision < 0 ? 2 : precision, true, cul);
            out.append(cul.percent);
            return;
        }
        case 'E': {
            int decimals = precision < 0 ? 6 : precision;
            Decimal d = FormattingDecimal(arg);
            // One digit stands before the point, hence the extra one. Rounding comes before the
            // exponent is read because it can raise it: 9.996 with "E2" is "1.00E+001". Trailing
            // zeros were trimmed, so the loop below fills them in again.
            d.RoundAt(decimals + 1);
            if (d.negative && !d.isZero()) out.push_back('-');
            out.push_back(d.isZero() ? '0' : d.digits[0]);
            if (decimals > 0) {
                out.append(cul.decimal);
                for (int k = 1; k <= decimals; ++k)
                    out.push_back(k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0');
            }
            AppendExponent(out, letter == 'e' ? 'e' : 'E', d.isZero() ? 0 : d.scale - 1, 3, true);
            return;
        }
        case 'G':
        case 'R': {
            char e = std::islower(static_cast<unsigned char>(letter)) ? 'e' : 'E';
            // "G0" behaves like "G", and a precision after "R" is ignored.
            if (precision <= 0 || std::toupper(static_cast<unsigned char>(letter)) == 'R') {
                AppendDefault(out, arg, cul, e);
                return;
            }
            Decimal d = IsInteger(arg) ? IntegerDecimal(arg) : Significant(arg.asDouble(), precision);
            // Needed for integers, which arrive with all their digits: 1234567 with "G3" keeps
            // "123", and its scale of 7 exceeds 3, so it shows as "1.23E+06".
            d.RoundAt(precision);
            AppendGeneral(out, d, precision, e, cul);
            return;
        }
        default:
            text::detail::FailFormat(pattern, position, "unknown format " + QuotedExcerpt(format));
    }
}

}  // namespace

namespace text::detail {

void AppendFormatted(std::string& out, const FormatArg& arg, std::string_view format,
                     const NumberCulture& culture, std::string_view pattern, std::size_t position) {
    AppendValue(out, arg, format, culture, pattern, position);
}

}  // namespace text::detail

std::string FormatNumber(const FormatArg& value, std::string_view format, std::string_view culture) {
    std::string out;
    // With no surrounding text, the format itself is what an error names, at position 0.
    AppendValue(out, value, format, CultureByName(culture), format, 0);
    return out;
}

std::string ToString(const FormatArg& value, std::string_view format) {
    std::string out;
    AppendValue(out, value, format, NumberCulture::Invariant(), format, 0);
    return out;
}

// Separate from the double overload so that the argument stays a float and gets a float's shortest
// digits.
std::string ToString(float value) { return ToString(FormatArg(value), {}); }
std::string ToString(double value) { return ToString(FormatArg(value), {}); }

}  // namespace vl
