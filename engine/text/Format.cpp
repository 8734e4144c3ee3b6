/*
 * Expands a pattern with items of the form {index,alignment:format} into a string, in one pass
 * from left to right. Literal characters are copied and doubled braces become single ones; each
 * item is parsed completely, then its argument is rendered by AppendFormatted with the culture and
 * padded if a width was given. Errors go to FailFormat with a position in the pattern, and the
 * parsing after such a call relies on it not returning.
 */
#include "engine/text/Format.h"

#include <cstddef>

namespace vl {

std::string FormatArgs(const NumberCulture& culture, std::string_view pattern,
                       std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 8 * args.size());
    const size_t n = pattern.size();
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < n && pattern[i] == ' ') ++i;
    };
    while (i < n) {
        char ch = pattern[i];
        if (ch == '}') {
            // Doubled braces are escapes, so "{{0}}" gives "{0}" and uses no argument.
            if (i + 1 < n && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            text::detail::FailFormat(pattern, i, "unmatched '}' (write \"}}\" for a brace)");
        }
        if (ch != '{') {
            out.push_back(ch);
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const size_t itemStart = i;
        ++i;
        size_t digitsStart = i;
        std::size_t index = 0;
        while (i < n && pattern[i] >= '0' && pattern[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(pattern[i] - '0');
            // Checked after every digit, so the value never gets past 10,000,009 and cannot
            // overflow however many digits follow.
            if (index > 1000000) text::detail::FailFormat(pattern, itemStart, "argument index too large");
            ++i;
        }
        if (i == digitsStart)
            text::detail::FailFormat(pattern, itemStart, "expected an argument index after '{'");
        // Spaces may follow the index and surround the alignment, but "{ 0}" fails above because a
        // digit must come right after the brace.
        skipSpaces();
        int alignment = 0;
        if (i < n && pattern[i] == ',') {
            ++i;
            skipSpaces();
            bool left = i < n && pattern[i] == '-';
            if (left) ++i;
            size_t alignStart = i;
            while (i < n && pattern[i] >= '0' && pattern[i] <= '9') {
                alignment = alignment * 10 + (pattern[i] - '0');
                if (alignment > 1000000) text::detail::FailFormat(pattern, itemStart, "alignment too large");
                ++i;
            }
            if (i == alignStart)
                text::detail::FailFormat(pattern, itemStart, "expected an alignment width after ','");
            if (left) alignment = -alignment;
            skipSpaces();
        }
        std::string_view format;
        if (i < n && pattern[i] == ':') {
            ++i;
            size_t formatStart = i;
            // The format runs to the first '}' and keeps its spaces; a brace cannot be escaped
            // inside it.
            while (i < n && pattern[i] != '}') {
                if (pattern[i] == '{') text::detail::FailFormat(pattern, i, "'{' inside a format item");
                ++i;
            }
            format = pattern.substr(formatStart, i - formatStart);
        }
        // Catches both a pattern that ends inside an item and stray text, as in "{0 x}".
        if (i >= n || pattern[i] != '}')
            text::detail::FailFormat(pattern, itemStart, "format item not closed with '}'");
        ++i;
        // This check must precede the access below. Arguments that no item names are not reported.
        if (index >= args.size())
            text::detail::FailFormat(pattern, itemStart,
                                     "argument {" + std::to_string(index) + "} but only " +
                                         std::to_string(args.size()) + " given");
        const FormatArg& arg = *(args.begin() + index);
        // Without a width, or with "{0,0}", the text goes straight into out and needs no temporary
        // string.
        if (alignment == 0) {
            text::detail::AppendFormatted(out, arg, format, culture, pattern, itemStart);
            continue;
        }
        std::string item;
        text::detail::AppendFormatted(item, arg, format, culture, pattern, itemStart);
        // The width counts bytes and never truncates: for "42", "{0,5}" puts three spaces before
        // it and "{0,-5}" three after.
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        size_t pad = item.size() < width ? width - item.size() : 0;
        if (alignment > 0) out.append(pad, ' ');
        out.append(item);
        if (alignment < 0) out.append(pad, ' ');
    }
    return out;
}

}  // namespace vl
