#pragma once
// Small static tools. Only the Unix time and the internet check have callers in the game; the rest are
// kept as working helpers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/math/Vector3.h"

namespace vl {
class Component;
class Coroutine;
class EventTrigger;
class PointerEventData;
class Selectable;
enum class EventTriggerType : std::uint8_t;
}  // namespace vl

namespace MainGame::Services::Utils {

class ToolUtils {
public:
    ToolUtils() = delete;

    // 1970-01-01 00:00:00 UTC.
    static const vl::DateTime epoch;

    // Whole seconds from the epoch to the engine's UTC clock, the fraction cut off (never rounded up).
    static std::int64_t GetCurrentUnixTimestampSeconds();

    // True unless the platform reports the network as not reachable.
    static bool IsInternetAvailable();

    // Starts on `host` a routine that waits `delay` seconds of scaled game time (the next frame for 0 or
    // less), then calls `action` if it is set. Null when the host's object is inactive (logged).
    static vl::Coroutine* DelayFunction(vl::Component* host, std::function<void()> action, float delay = 0.f);

    // Hours, minutes and seconds of a duration, each at least two digits, the shown ones joined by the
    // separator in that order: (3725, ":", true, true, true) -> "01:02:05"; no part shown gives "".
    static std::string ConvertIntToTimeString(std::int32_t seconds, std::string_view separator, bool hour,
                                              bool minute, bool second);

    // `vector` turned by `angle` degrees about `axis`.
    static vl::Vector3 GetVectorByRotateVectorWithAngle(const vl::Vector3& vector, float angle,
                                                        const vl::Vector3& axis);

    // A random point of the sphere of `radius` metres around `origin`, moved to the nearest point of the
    // navigation mesh within `radius` (any area); the zero vector when there is none.
    static vl::Vector3 RandomNavmeshLocation(const vl::Vector3& origin, float radius);
    // The nearest point of the navigation mesh within `radius` metres, or none.
    static std::optional<vl::Vector3> GetClosestPointValidOnNavmesh(const vl::Vector3& position,
                                                                    float radius);

    // A banner's height in pixels: 60 density-independent units at the screen's dpi (dpi x 60 / 160),
    // rounded to the nearest whole pixel, halves to even.
    static float GetBannerHeight();

    // Adds a new event trigger to the selectable's object and, when `action` is set, one entry for `type`
    // that calls it with the event's data. Null for a null selectable.
    static vl::EventTrigger* AddTriggersEvents(vl::Selectable* selectable, vl::EventTriggerType type,
                                               std::function<void(vl::PointerEventData&)> action);

    // Pieces between separators, empty ones dropped, each read as a decimal int32 (surrounding blanks and
    // a sign allowed). A piece that is not a number throws std::invalid_argument naming it.
    static std::vector<std::int32_t> SplitStringToArrayInt(std::string_view text, char separator);
    // The same split, each piece read as "True" or "False" in any case (surrounding blanks allowed); any
    // other piece throws std::invalid_argument naming it.
    static std::vector<bool> SplitStringToArrayBool(std::string_view text, char separator);

    // The device's Android API level; 0 when the game does not run on Android.
    static std::int32_t GetSDKVersionInt();

    // Asset work that belongs to the editor: nothing at run time.
    static void SaveEditorAssetData(std::string_view folderPath);
};

}  // namespace MainGame::Services::Utils
