/*
 * Turns key names into KeyCode values and back. KeyCodeFromName lowers the case of its input,
 * works out single letters and digits by arithmetic on the enum, and searches kNames for other
 * names. KeyCodeName goes the other way through kLetters and kDigits, then the same kNames. Both
 * directions rely on the enum keeping A to Z and Alpha0 to Alpha9 consecutive. The tables are
 * constant, so calls share no changing state.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace vl {
namespace {

// One name and its key. The name must be in lower case: KeyCodeFromName compares it with lowered
// input, so a capital here would never match.
struct Named {
    std::string_view name;
    KeyCode key;
};

// The short names first: KeyCodeName returns the first name of a key.
constexpr std::array<Named, 40> kNames{{
    {"none", KeyCode::None},
    {"escape", KeyCode::Escape},
    {"back", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"left shift", KeyCode::LeftShift},
    {"shift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"tab", KeyCode::Tab},
    {"backspace", KeyCode::Backspace},
    {"delete", KeyCode::Delete},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"left ctrl", KeyCode::LeftControl},
    {"right ctrl", KeyCode::RightControl},
    {"left alt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},
    {"mouse 0", KeyCode::Mouse0},
    {"mouse 1", KeyCode::Mouse1},
    {"mouse 2", KeyCode::Mouse2},
    // Member names, compared without case.
    {"backspace", KeyCode::Backspace},
    {"uparrow", KeyCode::UpArrow},
    {"downarrow", KeyCode::DownArrow},
    {"rightarrow", KeyCode::RightArrow},
    {"leftarrow", KeyCode::LeftArrow},
    {"rightshift", KeyCode::RightShift},
    {"leftshift", KeyCode::LeftShift},
    {"rightcontrol", KeyCode::RightControl},
    {"leftcontrol", KeyCode::LeftControl},
    {"rightalt", KeyCode::RightAlt},
    {"leftalt", KeyCode::LeftAlt},
    {"mouse0", KeyCode::Mouse0},
    {"mouse1", KeyCode::Mouse1},
    {"mouse2", KeyCode::Mouse2},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"return", KeyCode::Return},
}};

// String literals, so the views that KeyCodeName returns stay valid for the whole run.
constexpr std::array<std::string_view, 10> kDigits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 26> kLetters{"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                    "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                    "s", "t", "u", "v", "w", "x", "y", "z"};

}  // namespace

bool KeyCodeFromName(std::string_view name, KeyCode& out) {
    std::string lower;
    lower.reserve(name.size());
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF, and a non-ASCII byte in a plain char may be negative.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower.size() == 1) {
        char c = lower[0];
        if (c >= 'a' && c <= 'z') {
            out = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
            return true;
        }
        if (c >= '0' && c <= '9') {
            out = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
            return true;
        }
    }
    // "Alpha1" arrives here as "alpha1": its last character adds 1 to Alpha0 (48), giving 49, the
    // same key as "1".
    if (lower.size() == 6 && lower.compare(0, 5, "alpha") == 0 && lower[5] >= '0' && lower[5] <= '9') {
        out = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (lower[5] - '0'));
        return true;
    }
    for (const Named& n : kNames) {
        if (n.name == lower) {
            out = n.key;
            return true;
        }
    }
    // `out` is left as it was when no name matches.
    return false;
}

std::string_view KeyCodeName(KeyCode key) {
    int k = static_cast<int>(key);
    // KeyCode::A is 97, the code of 'a', so D (100) gives index 3, "d". The digits work the same
    // way from 48.
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z)) return kLetters[k - 'a'];
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
        return kDigits[k - '0'];
    for (const Named& n : kNames) {
        if (n.key == key) return n.name;
    }
    return {};
}

}  // namespace vl
