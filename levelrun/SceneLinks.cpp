/*
 * Turns type, field and method names into registry lookups, and a failed lookup into null, an
 * empty Value or false. Static access goes through StaticField, object access through the object's
 * own TypeInfo, and CallSingleton chains Singleton into Call. No lookup result is kept here, so
 * each call searches by name again.
 */
#include "levelrun/SceneLinks.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"

using engine::FieldInfo;
using engine::Object;
using engine::TypeInfo;
using engine::TypeRegistry;
using engine::Value;

// An instance field of that name counts as unknown, because the callers here read and write
// through a null object.
const FieldInfo* SceneLinks::StaticField(std::string_view type, std::string_view field) {
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!t) return nullptr;
    const FieldInfo* f = t->FindField(field);
    return f && f->isStatic ? f : nullptr;
}

// A Value can still refer to a destroyed object; the alive() test turns that into null.
Object* SceneLinks::LiveObject(const Value& v) {
    Object* o = v.asObject();
    return o && o->alive() ? o : nullptr;
}

Object* SceneLinks::Singleton(std::string_view type, std::string_view field) {
    const FieldInfo* f = StaticField(type, field);
    return f ? LiveObject(f->get(nullptr)) : nullptr;
}

Value SceneLinks::GetStatic(std::string_view type, std::string_view field) {
    const FieldInfo* f = StaticField(type, field);
    return f ? f->get(nullptr) : Value();
}

bool SceneLinks::SetStatic(std::string_view type, std::string_view field, const Value& v) {
    const FieldInfo* f = StaticField(type, field);
    return f && f->set(nullptr, v);
}

Value SceneLinks::Get(Object* o, std::string_view field) {
    if (!o) return {};
    const TypeInfo* t = TypeRegistry::TypeOf(o);
    const FieldInfo* f = t ? t->FindField(field) : nullptr;
    return f ? f->get(o) : Value();
}

bool SceneLinks::Set(Object* o, std::string_view field, const Value& v) {
    if (!o) return false;
    const TypeInfo* t = TypeRegistry::TypeOf(o);
    const FieldInfo* f = t ? t->FindField(field) : nullptr;
    return f && f->set(o, v);
}

// True means that the method was found and invoked; whatever it returns is dropped.
bool SceneLinks::Call(Object* o, std::string_view method, std::initializer_list<Value> args) {
    if (!o || !o->alive()) return false;
    const TypeInfo* t = TypeRegistry::TypeOf(o);
    const engine::MethodInfo* m = t ? t->FindMethod(method) : nullptr;
    if (!m) {
        // A live object without the method: most likely a misspelled name.
        if (engine::DebugChecks::enabled())
            engine::DebugChecks::NoReceiver("method", (t ? t->name : std::string("object")) + "." +
                                                          std::string(method));
        return false;
    }
    // The list's backing array lives until the call is over, so the span can view it without a
    // copy.
    m->invoke(o, std::span<const Value>(args.begin(), args.size()));
    return true;
}

bool SceneLinks::CallSingleton(std::string_view type, std::string_view field,
                               std::string_view method, std::initializer_list<Value> args) {
    return Call(Singleton(type, field), method, args);
}

engine::Component* SceneLinks::FindComponent(const engine::GameObject* go, std::string_view type) {
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!go || !t) return nullptr;
    // With several matches the order of components() decides.
    for (auto& c : go->components())
        if (t->isInstance && t->isInstance(c.get())) return c.get();
    return nullptr;
}
