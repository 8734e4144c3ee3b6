/*
 * Stateless helpers over the engine's clock, network, routine, navigation and UI services, plus
 * small text conversions. The two list parsers share ForEachPiece for splitting and differ only in
 * how they read a piece. Failure is reported in different ways: the parsers throw, the navigation
 * helpers return a fallback or no value, and the event helper logs and returns null.
 */
#include "game/foundation/tools/ToolUtils.h"

#include <cctype>
#include <stdexcept>
#include <utility>

#include "engine/async/Routine.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/sdk/Connectivity.h"
#include "engine/sdk/Sdk.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"

namespace MainGame::Services::Utils {

namespace {

// The parameters are taken by value so that they live in the coroutine's frame. A reference to the
// caller's function could dangle by the time the wait ends.
vl::Routine DelayRoutine(std::function<void()> action, float delay) {
    co_await vl::WaitForSeconds{delay};
    if (action) action();
}

// Calls fn for every non-empty piece of text between separators.
template <class Fn>
void ForEachPiece(std::string_view text, char separator, Fn&& fn) {
    std::size_t start = 0;
    // With "1,,2" and a comma, start goes 0, 2, 3 and then 5, which is past the size of 4 and ends
    // the loop; the empty piece at 2 is skipped. When start equals the size, after a trailing
    // separator or for empty text, the piece is empty and is skipped too.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) fn(text.substr(start, end - start));
        start = end + 1;
    }
}

// Returns a view into the same text, so it is valid only as long as that text. The casts to
// unsigned char are needed because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths are what keep b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

const vl::DateTime ToolUtils::epoch = vl::DateTime::FromYmd(1970, 1, 1);

std::int64_t ToolUtils::GetCurrentUnixTimestampSeconds() {
    // Integer division truncates toward zero, as the cast of the real number of seconds does.
    return (vl::Clock::UtcNow() - epoch).ticks / vl::TimeSpan::kTicksPerSecond;
}

bool ToolUtils::IsInternetAvailable() {
    return vl::Sdk::Connectivity().internetReachability() != vl::Reachability::NotReachable;
}

vl::Coroutine* ToolUtils::DelayFunction(vl::Component* host, std::function<void()> action, float delay) {
    return vl::StartCoroutine(host, DelayRoutine(std::move(action), delay));
}

std::string ToolUtils::ConvertIntToTimeString(std::int32_t seconds, std::string_view separator, bool hour,
                                              bool minute, bool second) {
    // Hours are not wrapped at a day: 90000 seconds gives 25. A hidden part is not carried into
    // the next one, so 3725 with only minutes and seconds shown reads "02:05".
    const std::int32_t parts[] = {seconds / 3600, (seconds % 3600) / 60, seconds % 60};
    const bool shown[] = {hour, minute, second};
    std::string out;
    bool first = true;
    for (int i = 0; i < 3; ++i) {
        if (!shown[i]) continue;
        if (!first) out += separator;
        out += vl::Format("{0:D2}", parts[i]);
        first = false;
    }
    return out;
}

vl::Vector3 ToolUtils::GetVectorByRotateVectorWithAngle(const vl::Vector3& vector, float angle,
                                                        const vl::Vector3& axis) {
    return vl::Quaternion::AngleAxis(angle, axis) * vector;
}

vl::Vector3 ToolUtils::RandomNavmeshLocation(const vl::Vector3& origin, float radius) {
    // The random point is up to radius from the origin and the search reaches radius further, so
    // the result can lie up to twice the radius away: with 5, a point 4 away may snap to one 9
    // away.
    vl::Vector3 point = vl::Random::insideUnitSphere() * radius + origin;
    vl::NavMeshHit hit;
    if (vl::NavMesh::SamplePosition(point, hit, radius, vl::NavMesh::AllAreas)) return hit.position;
    return vl::Vector3::zero;
}

std::optional<vl::Vector3> ToolUtils::GetClosestPointValidOnNavmesh(const vl::Vector3& position,
                                                                    float radius) {
    vl::NavMeshHit hit;
    if (vl::NavMesh::SamplePosition(position, hit, radius, vl::NavMesh::AllAreas)) return hit.position;
    return std::nullopt;
}

float ToolUtils::GetBannerHeight() {
    // At 320 dpi this is 320 x 60 / 160 = 120 pixels.
    return static_cast<float>(vl::Mathf::RoundToInt(vl::Screen::dpi() * 60.f / 160.f));
}

vl::EventTrigger* ToolUtils::AddTriggersEvents(vl::Selectable* selectable, vl::EventTriggerType type,
                                               std::function<void(vl::PointerEventData&)> action) {
    if (!selectable) {
        vl::LogError("ToolUtils.AddTriggersEvents: no selectable given");
        return nullptr;
    }
    // Each call adds another trigger component and does not look for an existing one. Without an
    // action the component is still added, but with no entry.
    auto* trigger = selectable->gameObject()->AddComponent<vl::EventTrigger>();
    if (action) trigger->AddEntry(type).callback.AddListener(std::move(action));
    return trigger;
}

std::vector<std::int32_t> ToolUtils::SplitStringToArrayInt(std::string_view text, char separator) {
    std::vector<std::int32_t> out;
    ForEachPiece(text, separator, [&](std::string_view piece) {
        int value = 0;
        // One bad piece discards the whole list, as the exception leaves before anything is
        // returned. Empty pieces never get here, so "1,,2" gives 1 and 2.
        if (!vl::TryParseInt(piece, value)) {
            throw std::invalid_argument(
                vl::Format("SplitStringToArrayInt: \"{0}\" in \"{1}\" is not a whole number", piece, text));
        }
        out.push_back(value);
    });
    return out;
}

std::vector<bool> ToolUtils::SplitStringToArrayBool(std::string_view text, char separator) {
    std::vector<bool> out;
    ForEachPiece(text, separator, [&](std::string_view piece) {
        // Only pieces of zero length are dropped by the split. A piece of blanks alone gets here,
        // trims to nothing, matches neither word and throws. The error text quotes the piece
        // untrimmed.
        std::string_view word = Trim(piece);
        if (EqualsIgnoreCase(word, "True")) {
            out.push_back(true);
        } else if (EqualsIgnoreCase(word, "False")) {
            out.push_back(false);
        } else {
            throw std::invalid_argument(vl::Format(
                "SplitStringToArrayBool: \"{0}\" in \"{1}\" is neither True nor False", piece, text));
        }
    });
    return out;
}

std::int32_t ToolUtils::GetSDKVersionInt() { return vl::Application::androidApiLevel(); }

void ToolUtils::SaveEditorAssetData(std::string_view) {}

}  // namespace MainGame::Services::Utils
