#pragma once
// The easing set: each maps a time fraction 0..1 to a progress that starts at 0 and (apart from the
// flashes) ends at 1. Back eases overshoot by `overshoot` (1.70158 gives the usual 10 %); elastic eases
// take `overshoot` as their amplitude (at least 1) and `period` (0: 0.3) as the length of one wobble.
#include <cstdint>
#include <string_view>

namespace vl {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Blinks between the start and the end: round(overshoot) flashes (at least 1); an odd count ends
    // at the end value, an even one back at the start. A non-zero period fades the flashing out.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;
inline constexpr float kDefaultOvershoot = 1.70158f;

float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.f);
const char* EaseName(Ease ease);
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace vl
