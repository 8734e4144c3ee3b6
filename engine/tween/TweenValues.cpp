// Value accessors, start and end values, eased values, shakes and punches, and the value makers.
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/Pool.h"
#include "engine/tween/detail/Timeline.h"
#include "engine/tween/detail/Values.h"

namespace vl::tween::detail {

// ---------------------------------------------------------------- accessors
namespace {
// Turns what a tween animates into up to four floats and back, and works out those floats for a
// moment of play. Startup reads the start value and fixes the end and the change; after that,
// rendering passes the progress through Eased and hands the result to Apply, which interpolates,
// or adds a shake or punch offset, and writes through the accessor. The makers at the end take a
// core from the pool, fill it in and return a handle. The end value stays raw in the core until
// Startup, so settings made on the handle before then still count.
void Put(Floats& out, float v) { out[0] = v; }
void Put(Floats& out, int v) { out[0] = static_cast<float>(v); }
void Put(Floats& out, const Vector2& v) { out[0] = v.x, out[1] = v.y; }
void Put(Floats& out, const Vector3& v) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
void Put(Floats& out, const Color& v) { out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a; }
void Put(Floats& out, const Quaternion& q) { out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w; }

// The reverse of Put. An int is interpolated as a float and rounded only here, so 2.6 reaches the
// setter as 3.
template <class T>
T Take(const Floats& v) {
    if constexpr (std::is_same_v<T, float>)
        return v[0];
    else if constexpr (std::is_same_v<T, int>)
        return Mathf::RoundToInt(v[0]);
    else if constexpr (std::is_same_v<T, Vector2>)
        return Vector2(v[0], v[1]);
    else if constexpr (std::is_same_v<T, Vector3>)
        return Vector3(v[0], v[1], v[2]);
    else if constexpr (std::is_same_v<T, Color>)
        return Color(v[0], v[1], v[2], v[3]);
    else
        return Quaternion(v[0], v[1], v[2], v[3]);
}
}  // namespace

// The flags after the component count are quaternion and euler. Color and Quaternion both have
// four components; the quaternion flag is what makes Apply slerp one and interpolate the other
// component by component.
template <class T>
ValueShape CustomValue<T>::Shape() const {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>)
        return {1, false, false};
    else if constexpr (std::is_same_v<T, Vector2>)
        return {2, false, false};
    else if constexpr (std::is_same_v<T, Vector3>)
        return {3, false, false};
    else
        return {4, std::is_same_v<T, Quaternion>, false};
}
// Without a getter the value reads as T{}. Tweens::Float has none, but its fixedStart keeps
// Startup from reading at all.
template <class T>
void CustomValue<T>::Read(Floats& out) const {
    Put(out, get ? get() : T{});
}
template <class T>
void CustomValue<T>::Write(const Floats& v) const {
    if (set) set(Take<T>(v));
}

// The euler flag lets Startup apply the RotateMode rules to the angles; positions and scale are
// plain vectors.
ValueShape TransformValue::Shape() const {
    switch (prop) {
        case TransformProp::Rotation:
        case TransformProp::LocalRotation:
            return {4, true, false};
        case TransformProp::Euler:
        case TransformProp::LocalEuler:
            return {3, false, true};
        default:
            return {3, false, false};
    }
}

// With the transform gone, `out` keeps what it held, so callers must pass in something already
// filled.
void TransformValue::Read(Floats& out) const {
    const Transform* t = transform.get();
    if (!t) return;
    switch (prop) {
        case TransformProp::Position:
            Put(out, t->position());
            break;
        case TransformProp::LocalPosition:
            Put(out, t->localPosition());
            break;
        case TransformProp::LocalScale:
            Put(out, t->localScale());
            break;
        case TransformProp::Euler:
            Put(out, t->eulerAngles());
            break;
        case TransformProp::LocalEuler:
            Put(out, t->localEulerAngles());
            break;
        case TransformProp::Rotation:
            Put(out, t->rotation());
            break;
        case TransformProp::LocalRotation:
            Put(out, t->localRotation());
            break;
    }
}

void TransformValue::Write(const Floats& v) const {
    Transform* t = transform.get();
    if (!t) return;
    if (prop == TransformProp::Rotation || prop == TransformProp::LocalRotation) {
        // Interpolated components need not have unit length, so they are normalized before they
        // become a rotation.
        const Quaternion q = Quaternion::Normalize(Take<Quaternion>(v));
        if (prop == TransformProp::Rotation)
            t->set_rotation(q);
        else
            t->set_localRotation(q);
        return;
    }
    Vector3 out = Take<Vector3>(v);
    // `axes` has one bit per axis: 1 is x, 2 is y, 4 is z, and 7 is all three. Axes left out are
    // read back at every write, not taken from the start value, so other code can move y while a
    // tween with axes 1 drives x.
    if (axes != 7) {
        Floats current{};
        Read(current);
        for (int a = 0; a < 3; ++a) {
            if (!(axes & (1u << a))) out[a] = current[static_cast<std::size_t>(a)];
        }
    }
    switch (prop) {
        case TransformProp::Position:
            t->set_position(out);
            break;
        case TransformProp::LocalPosition:
            t->set_localPosition(out);
            break;
        case TransformProp::LocalScale:
            t->set_localScale(out);
            break;
        case TransformProp::Euler:
            t->set_rotation(Quaternion::Euler(out));
            break;
        case TransformProp::LocalEuler:
            t->set_localRotation(Quaternion::Euler(out));
            break;
        // The two quaternion properties have already returned above.
        default:
            break;
    }
}

namespace {
// Joins several lambdas into one overload set for std::visit. The monostate lambda is an exact
// non-template match, so it wins over the generic one, which would not compile for a type without
// Shape, Read or Write.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

ValueShape ShapeOf(const ValueAccess& value) {
    return std::visit(
        Overloaded{[](std::monostate) { return ValueShape{}; }, [](const auto& a) { return a.Shape(); }},
        value);
}
// A core without a value (monostate, as in a delayed call) leaves `out` untouched.
void Read(const ValueAccess& value, Floats& out) {
    std::visit(Overloaded{[](std::monostate) {}, [&out](const auto& a) { a.Read(out); }}, value);
}
void Write(const ValueAccess& value, const Floats& v) {
    std::visit(Overloaded{[](std::monostate) {}, [&v](const auto& a) { a.Write(v); }}, value);
}

// ---------------------------------------------------------------- start, end and eased values
std::uint32_t Mix(std::uint32_t x) {
    // Each step can be undone (a xor with a shifted copy, a product with an odd number), so
    // different inputs give different outputs. Zero maps to zero.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

namespace {
float Hash01(std::uint32_t seed, std::uint32_t k) {
    // The top 24 bits over 2^24 give a float from 0 up to but not including 1, with no rounding.
    // The constant added to k keeps k = 0 from going into Mix as zero. The same seed and k give
    // the same number, so shake points can be recomputed at each update instead of stored.
    return static_cast<float>(Mix(seed ^ Mix(k + 0x9e3779b9U)) >> 8) / 16777216.f;
}
}  // namespace

// RenderTween calls this once, at the first update past the delay, guarded by `started`. A second
// run would add the start value to a relative end value again, since endv is overwritten below.
// False makes the caller stop rendering.
bool Startup(TweenCore* c) {
    c->started = true;
    if (c->effect == Effect::Call) return true;
    if (!c->fixedStart && !Guarded(c, "tween getter", [c] { Read(c->value, c->start); })) return false;
    if (c->effect != Effect::Normal) return true;  // shakes and punches move around the start
    const ValueShape& shape = c->shape;
    const auto n = static_cast<std::size_t>(shape.components);
    const bool additive =
        c->rotateMode == RotateMode::WorldAxisAdd || c->rotateMode == RotateMode::LocalAxisAdd;
    Floats end = c->endv;
    // Start 5 with a relative end value of 3 ends at 8. The additive rotate modes do the same for
    // Euler angles without SetRelative. Quaternion components are not summed.
    if (!shape.quaternion && (c->relative || (shape.euler && additive))) {
        for (std::size_t i = 0; i < n; ++i) end[i] = c->start[i] + c->endv[i];
    }
    // Swapping after the relative sum makes the example above play from 8 back to 5, with a change
    // of -3.
    if (c->from) std::swap(c->start, end);
    // Kept because the quaternion path in Apply slerps from start to endv and does not use
    // `change`.
    c->endv = end;
    for (std::size_t i = 0; i < n; ++i) c->change[i] = end[i] - c->start[i];
    if (shape.euler && c->rotateMode == RotateMode::Fast) {
        // From 350 to 10 degrees the plain difference is -340; the short way is +20, so the tween
        // ends at 370, the same rotation as 10. FastBeyond360 keeps the plain difference.
        for (std::size_t i = 0; i < 3; ++i) c->change[i] = Mathf::DeltaAngle(c->start[i], end[i]);
    }
    return true;
}

// A curve takes precedence over the ease. The result may leave 0..1 when the ease or curve
// overshoots, which is why Apply uses unclamped interpolation. RenderSequence also uses this to
// warp a sequence's timeline.
float Eased(const TweenCore* c, float f) {
    if (c->useCurve) return c->curve.Evaluate(f);
    return EaseValue(c->ease, f, c->overshoot, c->period);
}

namespace {
// Direction of shake point k: alternating sides, `randomness` degrees of freedom, in the space of the
// axes the strength uses.
Vector3 ShakeDirection(const TweenCore* c, int k) {
    const Vector3& s = c->strength;
    const bool ax[3] = {s.x != 0.f, s.y != 0.f, s.z != 0.f};
    const int used = ax[0] + ax[1] + ax[2];
    // Keys 2k and 2k + 1 give each point two numbers of its own, from -1 to 1.
    const float r1 = Hash01(c->seed, static_cast<std::uint32_t>(k) * 2u) * 2.f - 1.f;
    const float r2 = Hash01(c->seed, static_cast<std::uint32_t>(k) * 2u + 1u) * 2.f - 1.f;
    // One heading for the whole shake, drawn from the core's seed, so that shakes with different
    // seeds set off in different directions.
    const float base = Hash01(c->seed, 0xffffu) * 360.f;
    // The 180 degrees per point send each move to the other side; with randomness 90, point 1 lies
    // between base + 90 and base + 270.
    const float yaw = (base + 180.f * static_cast<float>(k) + r1 * c->randomness) * Mathf::Deg2Rad;
    Vector3 d;
    if (used <= 1) {
        // On a single axis there is no angle to vary, so randomness shortens the swing instead, by
        // up to half at 180. With randomness 90 and r1 = 0.5 the length is 1 - 0.5 * 0.5 * 0.5 =
        // 0.875.
        const float v = (k % 2 == 1 ? 1.f : -1.f) * (1.f - 0.5f * std::fabs(r1) * c->randomness / 180.f);
        d = Vector3(v, v, v);
    } else if (used == 2) {
        const float a = std::cos(yaw), b = std::sin(yaw);
        int first = -1;
        for (int i = 0; i < 3; ++i) {
            if (!ax[i]) continue;
            // The first axis in use gets the cosine and the second the sine, so a strength in x
            // and z shakes in that plane.
            d[i] = first < 0 ? a : b;
            first = i;
        }
    } else {
        const float pitch = r2 * c->randomness * 0.5f * Mathf::Deg2Rad;
        d = Vector3(std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch));
    }
    // Zero strengths cancel the axes not in use, including those the single-axis case filled.
    return Vector3(d.x * s.x, d.y * s.y, d.z * s.z);
}

// Offset at point k of n. Both end points are zero, which is what starts and ends the effect on
// the start value. A fading shake with n = 10 has factor 0.9 at point 1 and 0.1 at point 9.
Vector3 EffectPoint(const TweenCore* c, int k, int n) {
    if (k <= 0 || k >= n) return Vector3::zero;
    if (c->effect == Effect::Shake) {
        const float amp = c->fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(n) : 1.f;
        return ShakeDirection(c, k) * amp;
    }
    // Punch: out to the punch, then swings through the start, each swing smaller.
    const float amp = n > 2 ? 1.f - static_cast<float>(k - 1) / static_cast<float>(n - 1) : 1.f;
    // Odd points lie toward the punch, even ones past the start. With n = 10 and elasticity 1,
    // point 1 is the full punch and point 2 is -8/9 of it; elasticity 0 puts the even points on
    // the start itself.
    const float side = (k % 2 == 1) ? 1.f : -c->elasticity;
    return c->strength * (side * amp);
}

// Joins the points with straight lines. It depends only on `f` and the core's settings, so jumping
// or playing backwards gives the same offsets.
Vector3 EffectOffset(const TweenCore* c, float f) {
    // At least two segments, so there is always one point between the zero ends: vibrato 10 over 1
    // second gives 10, over 0.05 seconds it gives 2.
    const int n = std::max(2, static_cast<int>(std::lround(static_cast<float>(c->vibrato) * c->duration)));
    const float p = Mathf::Clamp01(f) * static_cast<float>(n);
    // At f = 1, p equals n; holding k at n - 1 makes that the end of the last segment, where the
    // offset is zero. For f = 0.25 and n = 10, p is 2.5, halfway from point 2 to point 3.
    const int k = std::min(static_cast<int>(p), n - 1);
    return Vector3::LerpUnclamped(EffectPoint(c, k, n), EffectPoint(c, k + 1, n), p - static_cast<float>(k));
}
}  // namespace

// `e` is eased progress and `increments` the whole changes added by earlier Incremental loops;
// only plain component values use the latter. False tells RenderTween to stop before its later
// callbacks.
bool Apply(TweenCore* c, float e, int increments) {
    if (c->effect == Effect::Call) return true;
    const ValueShape& shape = c->shape;
    const auto n = static_cast<std::size_t>(shape.components);
    Floats v;
    if (c->effect != Effect::Normal) {
        const Vector3 o = EffectOffset(c, e);
        v = c->start;
        // Offsets have three components at most, so a two-component value takes only x and y.
        for (std::size_t i = 0; i < std::min<std::size_t>(n, 3); ++i) v[i] += o[static_cast<int>(i)];
    } else if (shape.quaternion) {
        Put(v, Quaternion::SlerpUnclamped(Take<Quaternion>(c->start), Take<Quaternion>(c->endv), e));
    } else {
        // With start 0, change 10, two increments and e = 0.5, the value is 0 + 10 * 2.5 = 25.
        const float k = e + static_cast<float>(increments);
        for (std::size_t i = 0; i < 4; ++i) v[i] = c->start[i] + c->change[i] * k;
    }
    if (c->snapping) {
        // Only the value being written is rounded; start and change stay exact, so rounding does
        // not build up over time.
        for (std::size_t i = 0; i < n; ++i) v[i] = Mathf::Round(v[i]);
    }
    return Guarded(c, "tween setter", [c, &v] { Write(c->value, v); });
}

// ---------------------------------------------------------------- makers
TweenCore* MakeValue(ValueAccess value, float duration) {
    TweenCore* c = Create();
    // The shape must be taken before `value` is moved from.
    c->shape = ShapeOf(value);
    c->value = std::move(value);
    // A negative duration becomes zero, which LoopAt treats as being at the end at once.
    c->duration = std::max(0.f, duration);
    return c;
}

// Linear ease passes the shake points at an even pace. Vibrato is at least 1, and randomness stops
// at 180 degrees, where a move can already point any way.
void SetShake(TweenCore* c, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    c->effect = Effect::Shake;
    c->ease = Ease::Linear;
    c->strength = strength;
    c->vibrato = std::max(1, vibrato);
    c->randomness = std::clamp(randomness, 0.f, 180.f);
    c->fadeOut = fadeOut;
}

void SetPunch(TweenCore* c, Vector3 punch, int vibrato, float elasticity) {
    c->effect = Effect::Punch;
    c->ease = Ease::Linear;
    c->strength = punch;
    c->vibrato = std::max(1, vibrato);
    c->elasticity = Mathf::Clamp01(elasticity);
}

namespace {
// T is deduced from the arguments, so each To overload below only forwards to this one.
template <class T>
Tween ValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
                 float duration) {
    TweenCore* c = MakeValue(CustomValue<T>{std::move(getter), std::move(setter)}, duration);
    Put(c->endv, endValue);
    return TweenAccess::Make<Tween>(c);
}
}  // namespace

}  // namespace vl::tween::detail

namespace vl {

using namespace tween::detail;

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
    return ValueTween(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    return ValueTween(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                 float duration) {
    return ValueTween(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
    return ValueTween(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float duration) {
    return ValueTween(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                 Quaternion endValue, float duration) {
    return ValueTween(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenCore* c = MakeValue(CustomValue<Vector3>{std::move(getter), std::move(setter)}, duration);
    SetShake(c, strength, vibrato, randomness, fadeOut);
    return TweenAccess::Make<Tween>(c);
}
// With z strength zero, ShakeDirection works in x-y, or along one axis if the other strength is
// zero too.
Tween Tweens::Shake(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                    Vector2 strength, int vibrato, float randomness, bool fadeOut) {
    TweenCore* c = MakeValue(CustomValue<Vector2>{std::move(getter), std::move(setter)}, duration);
    SetShake(c, Vector3(strength.x, strength.y, 0.f), vibrato, randomness, fadeOut);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                    float duration, int vibrato, float elasticity) {
    TweenCore* c = MakeValue(CustomValue<Vector3>{std::move(getter), std::move(setter)}, duration);
    SetPunch(c, punch, vibrato, elasticity);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::Punch(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 punch,
                    float duration, int vibrato, float elasticity) {
    TweenCore* c = MakeValue(CustomValue<Vector2>{std::move(getter), std::move(setter)}, duration);
    SetPunch(c, Vector3(punch.x, punch.y, 0.f), vibrato, elasticity);
    return TweenAccess::Make<Tween>(c);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenCore* c = MakeValue(CustomValue<float>{nullptr, std::move(onUpdate)}, duration);
    // Startup then keeps the start set here instead of reading through the empty getter.
    c->fixedStart = true;
    c->start[0] = from;
    c->endv[0] = to;
    return TweenAccess::Make<Tween>(c);
}

// A tween with no value and zero duration: RenderTween waits out the delay, finds the tween done
// and runs `call` in that same update, before OnComplete. Keeping fn in `call` leaves OnComplete
// free for the user.
Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    TweenCore* c = MakeValue(std::monostate{}, 0.f);
    c->effect = Effect::Call;
    c->call = std::move(fn);
    c->delay = std::max(0.f, delay);
    c->unscaled = ignoreTimeScale;
    c->ease = Ease::Linear;
    return TweenAccess::Make<Tween>(c);
}

}  // namespace vl
