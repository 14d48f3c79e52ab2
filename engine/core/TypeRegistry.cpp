/*
 * Keeps one process-wide table of reflected types and answers lookups by name, by C++ type and by
 * object. Registrations add entries and mark the table stale. The next lookup then runs Finalize,
 * which links bases and rebuilds the flattened member maps, so a type registered late is still
 * picked up. The TypeInfo pointers handed out point into the table itself. AdaptObject builds on
 * these lookups to turn one object reference into another, and the core engine types are
 * registered at the end.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Asset.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <map>

namespace engine {

namespace {
// Entries live in byId, and byName only points into them, so an entry must not be erased from one
// without the other.
struct Registry {
    // std::map keeps TypeInfo addresses stable as types register.
    std::map<std::type_index, TypeInfo> byId;
    // The transparent hash and comparison let a string_view be looked up without building a
    // std::string.
    std::unordered_map<std::string, TypeInfo*, StringHash, std::equal_to<>> byName;
    bool finalized = false;
};
// The function-local static is built on first use, so registrars in other translation units can
// call it during static initialisation in whatever order they run.
Registry& R() {
    static Registry r;
    return r;
}
} // namespace

std::string FieldType::describe() const {
    // Nested lists recurse, so a vector of int vectors reads "list of list of" followed by the int
    // kind's name.
    if (kind == ValueKind::List) return "list of " + (element ? element->describe() : "?");
    if (kind == ValueKind::Object) {
        const TypeInfo* t = TypeRegistry::Find(objectType);
        return "reference to " + (t ? t->name : std::string(objectType.name()));
    }
    // Enums carry kind Int, so this test must come before the plain kind name.
    if (isEnum) return "enum (int)";
    return ValueKindName(kind);
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    auto it = fieldMap_.find(n);
    return it == fieldMap_.end() ? nullptr : it->second;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    auto it = methodMap_.find(n);
    return it == methodMap_.end() ? nullptr : it->second;
}

// Compares addresses, which works because each type id has a single entry. A type counts as its
// own base, and the walk needs the links made by Finalize.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Registering the same id again returns the existing entry with its fields and methods kept. The
// caller fills in the base and members after this returns.
TypeInfo& TypeRegistry::Register(std::type_index id, std::string name) {
    auto& r = R();
    TypeInfo& t = r.byId[id];
    t.id = id;
    t.name = name;
    r.byName[name] = &t;
    r.finalized = false;
    return t;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = R();
    if (!r.finalized) Finalize();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index id) {
    auto& r = R();
    if (!r.finalized) Finalize();
    auto it = r.byId.find(id);
    return it == r.byId.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Object* o) {
    if (!o) return nullptr;
    if (const TypeInfo* t = Find(std::type_index(typeid(*o)))) return t;
    // Nearest registered base: the most derived registered type the object is an instance of.
    const TypeInfo* best = nullptr;
    // Starts below zero so that a matching type without a base, at depth 0, can still win. For an
    // unregistered class derived from Camera, Component (0), Behaviour (1) and Camera (2) all
    // match, and Camera is chosen.
    int bestDepth = -1;
    for (auto& [id, t] : R().byId) {
        if (!t.isInstance || !t.isInstance(o)) continue;
        int d = 0;
        for (const TypeInfo* b = t.base; b; b = b->base)
            ++d;
        if (d > bestDepth) {
            best = &t;
            bestDepth = d;
        }
    }
    return best;
}

// The order follows type_index, which is neither registration nor alphabetical order and may
// differ between builds.
std::vector<const TypeInfo*> TypeRegistry::All() {
    Finalize();
    std::vector<const TypeInfo*> out;
    for (auto& [id, t] : R().byId)
        out.push_back(&t);
    return out;
}

// Visits the base first so that derived members can replace inherited ones. The collected pointers
// refer into ownFields and ownMethods, so growing those vectors can invalidate them until the next
// flattening.
static void
Flatten(TypeInfo& t, std::vector<const FieldInfo*>& fields,
        std::unordered_map<std::string, const FieldInfo*, StringHash, std::equal_to<>>& fm,
        std::unordered_map<std::string, const MethodInfo*, StringHash, std::equal_to<>>& mm,
        int depth) {
    if (depth > 32) return; // a registration cycle; keep what we have
    if (t.base) Flatten(const_cast<TypeInfo&>(*t.base), fields, fm, mm, depth + 1);
    for (auto& f : t.ownFields) {
        auto it = fm.find(f.name);
        if (it != fm.end()) {
            // A derived field of the same name hides the base one.
            for (auto& p : fields)
                if (p == it->second) p = &f;
            // The replacement keeps the base field's position: base fields a, b with derived a, c
            // give derived a, b, c.
            it->second = &f;
        } else {
            fields.push_back(&f);
            fm.emplace(f.name, &f);
        }
    }
    // Assignment overwrites, so a derived method replaces the inherited one, and of two overloads
    // under one name the last registered remains.
    for (auto& m : t.ownMethods)
        mm[m.name] = &m;
}

void TypeRegistry::Finalize() {
    auto& r = R();
    if (r.finalized) return;
    r.finalized = true;
    // Links every base before any flattening, since a derived type may precede its base in the
    // map. A base that isn't registered leaves the link null, making the type a root.
    for (auto& [id, t] : r.byId) {
        t.base = nullptr;
        if (t.baseId != std::type_index(typeid(void))) {
            auto it = r.byId.find(t.baseId);
            if (it != r.byId.end() && &it->second != &t) t.base = &it->second;
        }
    }
    static TypeInfo* componentType = nullptr;
    auto cit = r.byId.find(typeid(Component));
    componentType = cit == r.byId.end() ? nullptr : &cit->second;
    for (auto& [id, t] : r.byId) {
        t.allFields_.clear();
        t.fieldMap_.clear();
        t.methodMap_.clear();
        Flatten(t, t.allFields_, t.fieldMap_, t.methodMap_, 0);
        t.isComponent = componentType && t.IsA(*componentType);
    }
}

Object* AdaptObject(Object* o, std::type_index target) {
    if (!o) return nullptr;
    if (target == std::type_index(typeid(Object))) return o;
    GameObject* go = dynamic_cast<GameObject*>(o);
    // A component stands in for its game object, which is what makes sibling lookups possible
    // below.
    if (!go)
        if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
    if (target == std::type_index(typeid(GameObject))) return go;
    const TypeInfo* t = TypeRegistry::Find(target);
    // Without a registered target there is no instance test, so the object comes back unchanged
    // and its type is not confirmed.
    if (!t) return o;
    // Tested before the component search so that an object already of the target type is returned
    // itself, not another matching component on the same game object.
    if (t->isInstance && t->isInstance(o)) return o;
    if (go && t->isComponent) return go->GetComponent(*t);
    return nullptr;
}

namespace detail {
// Does nothing when the object is not a Behaviour; the routine is then left unmoved with the
// caller.
void StartRoutineOn(Object* self, Routine&& r) {
    if (auto* b = dynamic_cast<Behaviour*>(self)) b->StartCoroutine(std::move(r));
}
} // namespace detail

// ---- core types ----

ENGINE_REGISTER_TYPE(Component, void) {}
ENGINE_REGISTER_TYPE(Asset, void) {
    type.field("name", &Asset::name);
}

ENGINE_REGISTER_TYPE(Behaviour, Component) {
    type.property<bool>(
        "enabled", [](Behaviour& b) { return b.enabled(); },
        [](Behaviour& b, const bool& e) { b.setEnabled(e); });
}

// Several properties view the same stored pose, so write order matters: when both are written, the
// later of localPosition and position decides the result.
ENGINE_REGISTER_TYPE(Transform, Component) {
    type.property<Vector3>(
        "localPosition", [](Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.setLocalPosition(v); });
    type.property<Quaternion>(
        "localRotation", [](Transform& t) { return t.localRotation(); },
        [](Transform& t, const Quaternion& v) { t.setLocalRotation(v); });
    type.property<Vector3>(
        "localEulerAngles", [](Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, const Vector3& v) { t.setLocalEulerAngles(v); });
    type.property<Vector3>(
        "localScale", [](Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& v) { t.setLocalScale(v); });
    type.property<Vector3>(
        "position", [](Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& v) { t.setPosition(v); });
    type.property<Vector3>(
        "eulerAngles", [](Transform& t) { return t.eulerAngles(); },
        [](Transform& t, const Vector3& v) { t.setEulerAngles(v); });
    // Has no setter, so writing it by name returns false.
    type.property<int>("childCount", [](Transform& t) { return t.childCount(); });
}

ENGINE_REGISTER_TYPE(Camera, Behaviour) {
    type.field("fieldOfView", &Camera::fieldOfView);
    type.field("nearClipPlane", &Camera::nearClipPlane);
    type.field("farClipPlane", &Camera::farClipPlane);
    type.field("orthographic", &Camera::orthographic);
    type.field("orthographicSize", &Camera::orthographicSize);
    type.field("depth", &Camera::depth);
    type.field("backgroundColor", &Camera::backgroundColor);
    type.field("clearFlags", &Camera::clearFlags);
    type.field("cullingMask", &Camera::cullingMask);
    // Packs the rect as x, y, width, height: writing (0, 0.5, 1, 0.5) sets y to 0.5, width to 1
    // and height to 0.5.
    type.property<Vector4>(
        "rect",
        [](Camera& c) {
            return Vector4{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
        },
        [](Camera& c, const Vector4& v) {
            c.rect = {v.x, v.y, v.z, v.w};
        });
}

} // namespace engine
