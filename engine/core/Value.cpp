/*
 * Reads a Value by switching on its kind, which is the index of the variant's active alternative.
 * ValueKind, the Storage alternatives and the name table must therefore keep the same order.
 */
#include "engine/core/Value.h"

#include <cstdio>

namespace engine {

// On false, out is left unwritten, so the caller must give it a default beforehand.
bool Value::asNumber(double& out) const {
    switch (kind()) {
    case ValueKind::Bool:
        out = std::get<bool>(v) ? 1.0 : 0.0;
        return true;
    case ValueKind::Int:
        out = std::get<int>(v);
        return true;
    case ValueKind::Float:
        out = std::get<float>(v);
        return true;
    default:
        return false;
    }
}

Object* Value::asObject() const {
    if (auto* o = std::get_if<ObjectValue>(&v)) return o->ref.get();
    return nullptr;
}

const char* ValueKindName(ValueKind k) {
    // Indexed by the enumerator's number: Color is 8 and finds "color". A new kind needs its name
    // at the same position.
    static const char* names[] = {"none",    "bool",    "int",   "float",      "string", "vector2",
                                  "vector3", "vector4", "color", "quaternion", "object", "list"};
    return names[static_cast<int>(k)];
}

std::string Value::describe() const {
    // Ample for the longest case: four %g numbers of up to 12 characters plus brackets and commas.
    char buf[128];
    switch (kind()) {
    case ValueKind::None:
        return "null";
    case ValueKind::Bool:
        return std::get<bool>(v) ? "true" : "false";
    case ValueKind::Int:
        return std::to_string(std::get<int>(v));
    case ValueKind::Float:
        // %g keeps six significant digits, so 1234567 prints as 1.23457e+06; the text may not read
        // back as the same float.
        std::snprintf(buf, sizeof buf, "%g", std::get<float>(v));
        return buf;
    case ValueKind::String:
        return "\"" + std::get<std::string>(v) + "\"";
    case ValueKind::Vector2: {
        auto a = std::get<Vector2>(v);
        std::snprintf(buf, sizeof buf, "[%g,%g]", a.x, a.y);
        return buf;
    }
    case ValueKind::Vector3: {
        auto a = std::get<Vector3>(v);
        std::snprintf(buf, sizeof buf, "[%g,%g,%g]", a.x, a.y, a.z);
        return buf;
    }
    case ValueKind::Vector4: {
        auto a = std::get<Vector4>(v);
        std::snprintf(buf, sizeof buf, "[%g,%g,%g,%g]", a.x, a.y, a.z, a.w);
        return buf;
    }
    case ValueKind::Color: {
        auto a = std::get<Color>(v);
        std::snprintf(buf, sizeof buf, "[%g,%g,%g,%g]", a.r, a.g, a.b, a.a);
        return buf;
    }
    case ValueKind::Quaternion: {
        auto a = std::get<Quaternion>(v);
        std::snprintf(buf, sizeof buf, "[%g,%g,%g,%g]", a.x, a.y, a.z, a.w);
        return buf;
    }
    case ValueKind::Object: {
        Object* o = asObject();
        // A destroyed object reads like an empty reference, even while the Value still refers to
        // it.
        if (!o || !o->alive()) return "null";
        return "object#" + std::to_string(o->instanceId());
    }
    case ValueKind::List: {
        std::string s = "[";
        const auto& l = std::get<ValueList>(v);
        // Nested lists recurse: 1 and the list 2, 3 give "[1,[2,3]]"; an empty list gives "[]".
        for (size_t i = 0; i < l.size(); ++i)
            s += (i ? "," : "") + l[i].describe();
        return s + "]";
    }
    }
    return "?";
}

} // namespace engine
