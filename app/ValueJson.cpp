/*
 * Turns engine values and objects into one line of JSON text. Both public functions build an
 * ordered JSON tree first and serialise it last, and an object's pose and component fields go
 * through the same conversion as a single value, so a vector looks alike in both. Keys keep the
 * order of insertion, which StateHash relies on when it hashes the text.
 */
#include "app/ValueJson.h"

#include "app/ObjectPath.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>

namespace trainsim {

using json = nlohmann::ordered_json;
using engine::Value;

namespace {

/// The shortest decimal that reads back as the same float, so 0.1f prints as 0.1.
double Shortest(float f) {
    if (f == 0.0f) return 0.0; // no "-0.0"
    char buf[32];
    // to_chars adds no terminator, so one byte is held back for the zero written next.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = 0;
    // Parsing the short text yields the double nearest to it: 0.1f becomes 0.1, where a plain cast
    // would print as 0.10000000149011612.
    return std::strtod(buf, nullptr);
}

// Reads n floats in a row from p: callers pass the address of a type's first component and rely on
// the others following it without gaps.
json Floats(const float* p, int n) {
    json a = json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(Shortest(p[i]));
    return a;
}

// The branch is chosen at compile time for each type the variant can hold. A type not named falls
// to the last branch, which walks it as a list of Values and recurses, so a new type that is no
// such list needs its own branch.
json ToJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                               std::is_same_v<T, std::string>)
                return x;
            else if constexpr (std::is_same_v<T, float>)
                return Shortest(x);
            else if constexpr (std::is_same_v<T, engine::Vector2>)
                return Floats(&x.x, 2);
            else if constexpr (std::is_same_v<T, engine::Vector3>)
                return Floats(&x.x, 3);
            else if constexpr (std::is_same_v<T, engine::Vector4>)
                return Floats(&x.x, 4);
            else if constexpr (std::is_same_v<T, engine::Quaternion>)
                return Floats(&x.x, 4);
            else if constexpr (std::is_same_v<T, engine::Color>)
                return Floats(&x.r, 4);
            else if constexpr (std::is_same_v<T, engine::ObjectValue>) {
                engine::Object* o = x.ref.get();
                // Tested before the casts, so that no name or path is read from a destroyed
                // object.
                if (!o || !o->alive()) return nullptr;
                if (auto* go = dynamic_cast<engine::GameObject*>(o)) return ObjectPath::Of(go);
                if (auto* c = dynamic_cast<engine::Component*>(o)) {
                    const engine::TypeInfo* t = engine::TypeRegistry::TypeOf(c);
                    return ObjectPath::Of(c->gameObject()) + ":" + (t ? t->name : "Component");
                }
                if (auto* a = dynamic_cast<engine::Asset*>(o)) return a->name;
                return nullptr;
            } else {
                json a = json::array();
                for (const Value& e : x)
                    a.push_back(ToJson(e));
                return a;
            }
        },
        v.v);
}

} // namespace

std::string ValueJson::Of(const Value& v) {
    // Strings set by a script may hold any bytes; bytes that are not UTF-8 print as U+FFFD
    // instead of throwing out of the runner.
    return ToJson(v).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ValueJson::Object(engine::GameObject* go) {
    json o = json::object();
    o["name"] = go->name;
    o["path"] = ObjectPath::Of(go);
    o["active"] = go->activeInHierarchy();
    o["self"] = go->activeSelf();
    o["tag"] = go->tag;
    o["layer"] = go->layer;
    engine::Transform* t = go->transform();
    o["position"] = ToJson(t->position());
    o["localPosition"] = ToJson(t->localPosition());
    o["euler"] = ToJson(t->eulerAngles());
    o["localEuler"] = ToJson(t->localEulerAngles());
    o["localScale"] = ToJson(t->localScale());
    // Names only: a caller that wants the whole subtree visits each object itself, as StateHash
    // does, and nesting here would repeat every level.
    json children = json::array();
    for (engine::Transform* c : t->children())
        children.push_back(c->gameObject()->name);
    o["children"] = children;
    json comps = json::object();
    for (const auto& c : go->components()) {
        const engine::TypeInfo* type = engine::TypeRegistry::TypeOf(c.get());
        std::string key = type ? type->name : "Component";
        // Components of one type must not overwrite each other's entry: three of type Lamp become
        // Lamp, Lamp#2 and Lamp#3.
        for (int n = 2; comps.contains(key); ++n)
            key = (type ? type->name : "Component") + "#" + std::to_string(n);
        // Stays empty for a component without a registered type, which is still listed. Static
        // fields are left out, as they belong to the type and not to this component.
        json fields = json::object();
        if (type)
            for (const engine::FieldInfo* f : type->fields())
                if (!f->isStatic) fields[f->name] = ToJson(f->get(c.get()));
        comps[key] = fields;
    }
    o["components"] = comps;
    return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace trainsim
