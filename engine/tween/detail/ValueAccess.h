#pragma once
// Where a tween's value lives. Every kind of value is read and written as up to four floats (x, y, z, w
// or r, g, b, a) by one small accessor per kind, held in place in the tween's core, so the code that
// moves values never asks which kind it moves.
#include <array>
#include <cstdint>
#include <functional>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vl {
class Transform;
}

namespace vl::tween::detail {

using Floats = std::array<float, 4>;

// How the floats of a kind of value move between start and end.
struct ValueShape {
    int components = 0;       // floats in use, from the first
    bool quaternion = false;  // slerped; never added to
    bool euler = false;       // a transform's Euler angles: the rotate modes apply
};

// A value behind a getter and a setter. An empty getter reads as the type's default (zero, or the
// identity rotation); an empty setter writes nothing. Int values round half to even when written.
template <class T>
struct CustomValue {
    std::function<T()> get;
    std::function<void(T)> set;

    ValueShape Shape() const;
    void Read(Floats& out) const;  // the floats past the shape's components are left as they are
    void Write(const Floats& v) const;
};

enum class TransformProp : std::uint8_t {
    Position,
    LocalPosition,
    LocalScale,
    Euler,
    LocalEuler,
    Rotation,
    LocalRotation
};

// A property of a transform. Once the transform is destroyed nothing is read or written.
struct TransformValue {
    Ref<Transform> transform;
    TransformProp prop = TransformProp::Position;
    std::uint8_t axes = 7;  // a bit per axis written; the others keep what they hold at each write

    ValueShape Shape() const;
    void Read(Floats& out) const;
    void Write(const Floats& v) const;
};

// std::monostate: no value (delayed calls and sequences).
using ValueAccess =
    std::variant<std::monostate, CustomValue<float>, CustomValue<int>, CustomValue<Vector2>,
                 CustomValue<Vector3>, CustomValue<Color>, CustomValue<Quaternion>, TransformValue>;

ValueShape ShapeOf(const ValueAccess& value);
void Read(const ValueAccess& value, Floats& out);
void Write(const ValueAccess& value, const Floats& v);

}  // namespace vl::tween::detail
