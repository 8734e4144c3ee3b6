/*
 * Checks the form of the ids in an SDK configuration record and returns the problems as text, an
 * empty list meaning none were found. Small character tests feed one predicate per id form;
 * CheckSDKConfigSetting applies them through a table of fields, then compares the same fields
 * pairwise for duplicates. It keeps no state and changes nothing in the record.
 */
#include "game/services/ads/SDKConfigCheck.h"

#include <cctype>
#include <cstddef>
#include <string_view>
#include <utility>

namespace MainGame::Services::AdsService {

namespace {

// Empty text passes, so each caller also tests the length. The cast matters because the <cctype>
// functions are undefined for negative char values.
template <class Test>
bool AllOf(std::string_view text, Test test) {
    for (char c : text)
        if (!test(static_cast<unsigned char>(c))) return false;
    return true;
}

bool Hex(unsigned char c) { return std::isxdigit(c) != 0; }
bool Digit(unsigned char c) { return std::isdigit(c) != 0; }
bool LetterOrDigit(unsigned char c) { return std::isalnum(c) != 0; }

bool IsPlaceholder(const std::string& value) {
    // The length test comes first: front and back need a non-empty string, and two characters are
    // the least that can hold both braces.
    return value.size() >= 2 && value.front() == '{' && value.back() == '}';
}

}  // namespace

bool IsMediationUnitId(const std::string& id) { return id.size() == 16 && AllOf(id, Hex); }

bool IsSecondNetworkUnitId(const std::string& id) {
    const std::string_view prefix = kSecondNetworkUnitPrefix;
    if (id.rfind(prefix, 0) != 0) return false;
    const std::string_view rest = std::string_view(id).substr(prefix.size());
    // 27 is 16 digits, the slash at index 16 and 10 more digits. The size is tested first, so the
    // index and both substr calls stay in range.
    return rest.size() == 27 && rest[16] == '/' && AllOf(rest.substr(0, 16), Digit) &&
           AllOf(rest.substr(17), Digit);
}

bool IsAttributionKeyForm(const std::string& key) { return key.size() == 22 && AllOf(key, LetterOrDigit); }

std::vector<std::string> CheckSDKConfigSetting(const SDKConfigSetting& setting) {
    std::vector<std::string> problems;
    if (!setting.AttributionKey.empty() && !IsPlaceholder(setting.AttributionKey) &&
        !IsAttributionKeyForm(setting.AttributionKey))
        problems.push_back("AttributionKey is not 22 letters and digits");

    struct Unit {
        const char* field;
        const std::string& id;
        bool secondNetwork;
    };
    const Unit units[] = {
        {"AppOpenAdUnitId", setting.AppOpenAdUnitId, true},
        {"BannerAdUnitId", setting.BannerAdUnitId, false},
        {"MRecAdUnitId", setting.MRecAdUnitId, false},
        {"CollapsibleBannerAdUnitId", setting.CollapsibleBannerAdUnitId, true},
        {"MRecSecondNetworkAdUnitId", setting.MRecSecondNetworkAdUnitId, true},
    };
    for (const Unit& unit : units) {
        // An empty unit id fails either form, so unlike the attribution key a missing unit is
        // reported.
        if (unit.secondNetwork ? IsSecondNetworkUnitId(unit.id) : IsMediationUnitId(unit.id)) continue;
        problems.push_back(std::string(unit.field) +
                           (unit.secondNetwork
                                ? " is not a second-network unit id (\"" +
                                      std::string(kSecondNetworkUnitPrefix) +
                                      "\", 16 digits, \"/\", 10 digits)"
                                : std::string(" is not a mediation unit id (16 hexadecimal digits)")));
    }
    // One unit in two fields: two formats would share one account slot.
    const std::size_t count = std::size(units);
    for (std::size_t i = 0; i < count; ++i) {
        // Empty ids were reported above and would otherwise match each other. Starting j after i
        // names each pair once; one id in three fields gives three lines.
        if (units[i].id.empty()) continue;
        for (std::size_t j = i + 1; j < count; ++j)
            if (units[i].id == units[j].id)
                problems.push_back(std::string(units[i].field) + " and " + units[j].field +
                                   " hold the same unit");
    }
    return problems;
}

}  // namespace MainGame::Services::AdsService
