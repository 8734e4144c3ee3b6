/*
 * Keeps a fixed table of separator sets and a pointer to the one in use. Lookups hand out pointers
 * or references into that table, which lives as long as the program, so a later change of the
 * current culture does not alter one a caller already holds. Find does the matching for both
 * SetCurrent, which answers false for an unknown name, and CultureByName, which throws.
 */
#include "engine/text/NumberCulture.h"

#include <atomic>
#include <cctype>
#include <stdexcept>
#include <string>

#include "engine/text/Excerpt.h"

namespace vl {
namespace {

// Separators as the platform's locale data writes them; "\u00A0" no-break space, "\u202F" narrow one.
constexpr NumberCulture kCultures[] = {
    {"", ",", ".", " %"},
    {"en-US", ",", ".", "%"},
    {"en-GB", ",", ".", "%"},
    {"vi-VN", ".", ",", "%"},
    {"de-DE", ".", ",", "\u00A0%"},
    {"fr-FR", "\u202F", ",", "\u00A0%"},
    {"es-ES", ".", ",", "\u00A0%"},
    {"it-IT", ".", ",", "%"},
    {"pt-BR", ".", ",", "%"},
    {"id-ID", ".", ",", "%"},
    {"ru-RU", "\u00A0", ",", "\u00A0%"},
    {"tr-TR", ".", ",", "%"},
    {"ja-JP", ",", ".", "%"},
    {"ko-KR", ",", ".", "%"},
    {"zh-CN", ",", ".", "%"},
    {"th-TH", ",", ".", "%"},
};

// Relaxed access is enough for this pointer: it is the only thing that changes, and the table it
// points into is constant.
std::atomic<const NumberCulture*> gCurrent{&kCultures[0]};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '_' ? '-' : a[i], y = b[i] == '_' ? '-' : b[i];
        // tolower is undefined for negative char values, hence the casts.
        if (std::tolower(static_cast<unsigned char>(x)) != std::tolower(static_cast<unsigned char>(y)))
            return false;
    }
    return true;
}

}  // namespace

const NumberCulture* NumberCulture::Find(std::string_view name) {
    if (name.empty() || EqualsIgnoreCase(name, "invariant")) return &kCultures[0];
    for (const NumberCulture& c : kCultures)
        if (!c.name.empty() && EqualsIgnoreCase(name, c.name)) return &c;
    // A bare language picks its first listed region ("vi" -> "vi-VN", "en" -> "en-US").
    if (name.find('-') == std::string_view::npos && name.find('_') == std::string_view::npos) {
        // Testing for '-' right after the match makes the language count as a whole: "e" does not
        // pick "en-US".
        for (const NumberCulture& c : kCultures)
            if (c.name.size() > name.size() && c.name[name.size()] == '-' &&
                EqualsIgnoreCase(c.name.substr(0, name.size()), name))
                return &c;
    }
    return nullptr;
}

const NumberCulture& NumberCulture::Invariant() { return kCultures[0]; }
const NumberCulture& NumberCulture::Current() { return *gCurrent.load(std::memory_order_relaxed); }

bool NumberCulture::SetCurrent(std::string_view name) {
    const NumberCulture* c = Find(name);
    if (!c) return false;
    gCurrent.store(c, std::memory_order_relaxed);
    return true;
}

const NumberCulture& CultureByName(std::string_view name) {
    // Has to come before Find, which takes "" as the invariant culture.
    if (name.empty()) return NumberCulture::Current();
    const NumberCulture* c = NumberCulture::Find(name);
    if (!c) throw std::invalid_argument("unknown culture " + QuotedExcerpt(name));
    return *c;
}

}  // namespace vl
