/*
 * Finds the hub by type name at each call and invokes its methods through reflection, so nothing
 * here links against it.
 */
#include "frontend/PluginHub.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <string>

using namespace engine;

namespace {
const TypeInfo* HubType() {
    return TypeRegistry::Find("PluginManager");
}

// Null unless the type, its static Instance field and a living object are all present.
Object* HubInstance(const TypeInfo* t) {
    if (!t) return nullptr;
    const FieldInfo* f = t->FindField("Instance");
    if (!f || !f->isStatic) return nullptr;
    Object* o = f->get(nullptr).asObject();
    return o && o->alive() ? o : nullptr;
}
} // namespace

bool PluginHub::Exists() {
    return HubInstance(HubType()) != nullptr;
}

void PluginHub::Call(std::string_view method, const Value& arg) {
    const TypeInfo* t = HubType();
    Object* hub = HubInstance(t);
    if (!hub) return;
    // A non-null hub implies a non-null t, so no second check is needed.
    const MethodInfo* m = t->FindMethod(method);
    if (!m) {
        Log::Warning("PluginManager has no method " + std::string(method) + "; call skipped");
        return;
    }
    if (arg.isNone())
        m->invoke(m->isStatic ? nullptr : hub, {});
    else
        m->invoke(m->isStatic ? nullptr : hub, std::span<const Value>(&arg, 1));
}
