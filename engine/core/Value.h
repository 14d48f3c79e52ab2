#pragma once
// A dynamically typed value: what the reflection registry, messages, delayed calls, UI
// bindings, content files and scenario scripts pass around. Enumerations travel as Int.
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

struct Value;
using ValueList = std::vector<Value>;

/// An object reference inside a Value.
struct ObjectValue {
    Ref<Object> ref;
    bool operator==(const ObjectValue& o) const { return ref.get() == o.ref.get(); }
};

enum class ValueKind {
    None,
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Quaternion,
    Object,
    List
};

struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3,
                                 Vector4, Color, Quaternion, ObjectValue, ValueList>;
    Storage v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    /// Values are floats: a double beyond a float's range becomes an infinity of its sign
    /// (the plain conversion would be undefined).
    Value(double d)
        : v(std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()) &&
                    std::isfinite(d)
                ? std::copysign(std::numeric_limits<float>::infinity(),
                                static_cast<float>(d > 0 ? 1 : -1))
                : static_cast<float>(d)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Vector2 x) : v(x) {}
    Value(Vector3 x) : v(x) {}
    Value(Vector4 x) : v(x) {}
    Value(Color x) : v(x) {}
    Value(Quaternion x) : v(x) {}
    Value(ObjectValue o) : v(std::move(o)) {}
    template <class T> Value(const Ref<T>& r) : v(ObjectValue{Ref<Object>(r.shared())}) {}
    Value(ValueList l) : v(std::move(l)) {}

    ValueKind kind() const { return static_cast<ValueKind>(v.index()); }
    bool isNone() const { return v.index() == 0; }
    bool operator==(const Value& o) const { return v == o.v; }

    /// Numeric view: Bool, Int and Float convert; anything else gives `fallback`.
    bool asNumber(double& out) const;
    /// The object of an Object value (may be destroyed), else null.
    Object* asObject() const;
    const ValueList* asList() const { return std::get_if<ValueList>(&v); }
    const std::string* asString() const { return std::get_if<std::string>(&v); }
    /// Short human-readable form, used in error messages and logs.
    std::string describe() const;
};

const char* ValueKindName(ValueKind k);

} // namespace engine
