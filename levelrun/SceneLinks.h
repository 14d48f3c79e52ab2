#pragma once
// Reaches the components of other rooms (sound manager, scene fader, plug-in hub, frame-rate
// probe, camera manager, throttle lever, objectives popup, loading screen) through the
// reflection registry, by their registered type, field and method names. The level run thus
// builds and runs whether or not those rooms are linked in: a missing type, singleton or
// method makes the call a no-op, which is what the game expects of optional singletons.
//
// Lookups do not allocate; the Values passed hold no heap memory unless they carry strings.
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

#include <initializer_list>
#include <string_view>

namespace engine {
class Component;
class GameObject;
class Object;
} // namespace engine

class SceneLinks {
  public:
    /// The static field `field` of the registered type `type`, or null when either is unknown.
    static const engine::FieldInfo* StaticField(std::string_view type, std::string_view field);
    /// The live object held by a static reference field (a singleton), or null.
    static engine::Object* Singleton(std::string_view type, std::string_view field);
    /// Reads a static field; an empty Value when unknown.
    static engine::Value GetStatic(std::string_view type, std::string_view field);
    /// Writes a static field; false when unknown or the value does not convert.
    static bool SetStatic(std::string_view type, std::string_view field, const engine::Value& v);

    /// Reads a registered field of `o`; an empty Value when `o` is null or has no such field.
    static engine::Value Get(engine::Object* o, std::string_view field);
    /// Writes a registered field of `o`; false when impossible.
    static bool Set(engine::Object* o, std::string_view field, const engine::Value& v);
    /// Calls a registered method of `o` with `args`; false when `o` is null, destroyed or has
    /// no such method (debug builds warn once per name about a live object without it).
    static bool Call(engine::Object* o, std::string_view method,
                     std::initializer_list<engine::Value> args = {});
    /// Calls a method on the live singleton held by `type`'s static field `field`.
    static bool CallSingleton(std::string_view type, std::string_view field,
                              std::string_view method,
                              std::initializer_list<engine::Value> args = {});

    /// The first component on `go` whose registered type is `type` or derives from it.
    static engine::Component* FindComponent(const engine::GameObject* go, std::string_view type);
    /// The object a Value refers to when it is alive, else null.
    static engine::Object* LiveObject(const engine::Value& v);
};
