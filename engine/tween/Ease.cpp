/*
 * Computes eased progress from a time fraction and converts between easing values and their names.
 * EaseValue picks the formula: short curves are written in its switch, while bounce, elastic and
 * flash curves go to the helpers above it. Its parameter s changes meaning by family, being the
 * overshoot of the back curves, the amplitude of the elastic ones and the flash count of the
 * flashes. Nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace vl {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Indexed by the numeric value of Ease, so the order must match the enum. Too short a list would
// leave null pointers at the end for EaseFromName to compare.
const char* const kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash"};

// Four parabolas of equal steepness that meet at height 1. As 7.5625 is 2.75 squared, the first
// gives 1 at t = 1 / 2.75; the second is centred on 1.5 / 2.75 and gives 0.25 + 0.75 at both its
// edges.
float OutBounce(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Elastic wobble: amplitude a (raised to 1), period p (0 means 0.3), phase so that it starts at 0.
void ElasticShape(float amplitude, float period, float& a, float& p, float& s) {
    p = period > 0.f ? period : 0.3f;
    a = amplitude;
    if (a < 1.f) {
        a = 1.f;
        s = p / 4.f;
    } else {
        // Picks s so that a * sin(2 * pi * s / p) is 1, which makes the curve meet its end at any
        // amplitude. For a = 2 the arcsine is pi / 6 and s is p / 12; for a = 1 it is p / 4, as
        // above.
        s = p / (2.f * kPi) * std::asin(1.f / a);
    }
}

float InElastic(float t, float amplitude, float period) {
    // The formula alone can leave up to a / 1024 at t = 0, so the ends are pinned.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    float a, p, s;
    ElasticShape(amplitude, period, a, p, s);
    t -= 1.f;
    return -(a * std::pow(2.f, 10.f * t) * std::sin((t - s) * (2.f * kPi) / p));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    float a, p, s;
    ElasticShape(amplitude, period, a, p, s);
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * (2.f * kPi) / p) + 1.f;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    float a, p, s;
    ElasticShape(amplitude, period > 0.f ? period : 0.45f, a, p, s);
    // t now runs from -1 to 1, and both branches give 0.5 at 0, so the halves join.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * (a * std::pow(2.f, 10.f * t) * std::sin((t - s) * (2.f * kPi) / p));
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * (2.f * kPi) / p) * 0.5f + 1.f;
}

float FlashValue(Ease kind, float t, float overshoot, float period) {
    int n = static_cast<int>(std::lround(overshoot));
    if (n < 1) n = 1;
    const float end = (n % 2 == 1) ? 1.f : 0.f;
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return end;
    // The whole part picks the flash and the fraction is the place within it. Even ones rise and
    // odd ones fall: with n = 4 and t = 0.3 the phase is 1.2, so plain Flash gives 1 - 0.2 = 0.8.
    const float phase = t * static_cast<float>(n);
    const int i = static_cast<int>(phase);
    float f = phase - static_cast<float>(i);
    switch (kind) {
        case Ease::InFlash:
            f = f * f;
            break;
        case Ease::OutFlash:
            f = 1.f - (1.f - f) * (1.f - f);
            break;
        case Ease::InOutFlash:
            f = f * f * (3.f - 2.f * f);
            break;
        default:
            break;
    }
    float v = (i % 2 == 0) ? f : 1.f - f;
    if (period != 0.f) {
        // Pulls the value towards its end as time passes, whatever the sign of period. In the
        // example above, a period of 1 gives an envelope of 0.7 and a value of 0.56.
        const float env = std::fmax(0.f, 1.f - std::fabs(period) * t);
        v = end + (v - end) * env;
    }
    return v;
}

}  // namespace

float EaseValue(Ease ease, float t, float s, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.f;
            return u * u * u + 1.f;
        }
        case Ease::InOutCubic: {
            // Here u runs from -1 to 0 in the second half, and both halves give 0.5 at t = 0.5.
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = 2.f * t - 2.f;
            return 0.5f * u * u * u + 1.f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.f;
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.f * t * t * t * t;
            const float u = t - 1.f;
            return 1.f - 8.f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.f;
            return u * u * u * u * u + 1.f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.f * t * t * t * t * t;
            const float u = 2.f * t - 2.f;
            return 0.5f * u * u * u * u * u + 1.f;
        }
        case Ease::InExpo:
            return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo:
            return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f)
                            : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case Ease::InCirc:
            // fmax keeps a t slightly outside 0..1 from passing a negative number to the square
            // root, which would give NaN.
            return 1.f - std::sqrt(std::fmax(0.f, 1.f - t * t));
        case Ease::OutCirc: {
            const float u = t - 1.f;
            return std::sqrt(std::fmax(0.f, 1.f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.f - std::sqrt(std::fmax(0.f, 1.f - 4.f * t * t)));
            const float u = 2.f * t - 2.f;
            return 0.5f * (std::sqrt(std::fmax(0.f, 1.f - u * u)) + 1.f);
        }
        case Ease::InElastic:
            return InElastic(t, s, period);
        case Ease::OutElastic:
            return OutElastic(t, s, period);
        case Ease::InOutElastic:
            return InOutElastic(t, s, period);
        case Ease::InBack:
            // Dips below 0 first: with s = 1.70158 the lowest value is about -0.1, near t = 0.42.
            return t * t * ((s + 1.f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return u * u * ((s + 1.f) * u + s) + 1.f;
        }
        case Ease::InOutBack: {
            // The result is halved below, which would halve the overshoot too; the factor 1.525
            // brings it back to about 10 % for the default s.
            const float k = s * 1.525f;
            float u = t * 2.f;
            if (u < 1.f) return 0.5f * (u * u * ((k + 1.f) * u - k));
            u -= 2.f;
            return 0.5f * (u * u * ((k + 1.f) * u + k) + 2.f);
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t))
                            : 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashValue(ease, t, s, period);
    }
    // Reached only for a number that is no enumerator, which is treated as linear.
    return t;
}

const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

// The match is exact and case-sensitive; out keeps its value when no name fits.
bool EaseFromName(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace vl
