#pragma once
// How numbers are written in one culture: the separators formatting needs, and the device's current culture.
#include <string_view>

namespace vl {

struct NumberCulture {
    std::string_view name;     // "" for the invariant culture
    std::string_view group;    // thousands separator
    std::string_view decimal;  // decimal separator
    std::string_view percent;  // what follows the number for "P": "%" or " %" (a space or no-break space)

    // "", "invariant", "en-US", "en-GB", "vi-VN", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR", "id-ID",
    // "ru-RU", "tr-TR", "ja-JP", "ko-KR", "zh-CN", "th-TH", or a bare language ("vi"); any case, '_' for
    // '-'. Null when unknown.
    static const NumberCulture* Find(std::string_view name);
    static const NumberCulture& Invariant();
    // The device's culture, which Format uses; invariant until the platform sets it.
    static const NumberCulture& Current();
    // False (and no change) for an unknown name.
    static bool SetCurrent(std::string_view name);
};

// The named culture ("" = current); throws std::invalid_argument naming an unknown one.
const NumberCulture& CultureByName(std::string_view name);

}  // namespace vl
