#pragma once
// The reflection registry. Every component type (and every other engine object type that
// content refers to) registers once, beside its class, its fields (designer-set and run-time)
// and the methods others may call by name:
//
//     ENGINE_REGISTER_TYPE(TrainController, engine::Behaviour) {
//         type.field("Accel", &TrainController::Accel);
//         type.field("instance", &TrainController::instance);   // a static field
//         type.method("updateXP", &TrainController::updateXP);
//     }
//
// The registry serves scene and prefab loading, messages by name, delayed calls and routines
// started by name, UI bindings, instantiate (field copy with reference remapping) and the
// scenario scripts. Registration runs during static initialisation; TypeRegistry::Finalize()
// (called by Engine::Init) links base types and flattens inherited fields and methods.
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Routine;
class TypeInfo;

/// Declared type of a field or parameter.
struct FieldType {
    ValueKind kind = ValueKind::None;
    bool isEnum = false;
    /// For Object kinds: the C++ type the reference must be (GameObject, Transform, a
    /// component or an asset type).
    std::type_index objectType = typeid(void);
    /// For List kinds: the element type.
    std::shared_ptr<FieldType> element;
    std::string describe() const;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    bool isStatic = false;
    /// Reads the field of `self` (ignored for static fields).
    std::function<Value(Object* self)> get;
    /// Writes the field; false when the value cannot convert to the field's type.
    std::function<bool(Object* self, const Value&)> set;
};

struct MethodInfo {
    std::string name;
    std::vector<FieldType> params;
    bool isStatic = false;
    bool returnsRoutine = false;
    /// Calls the method. Missing arguments are default values; extra ones are ignored. A method
    /// returning a Routine is started on its behaviour. Returns the method's return value.
    std::function<Value(Object* self, std::span<const Value> args)> invoke;
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class TypeInfo {
  public:
    std::string name;
    std::type_index id = typeid(void);
    std::type_index baseId = typeid(void);
    const TypeInfo* base = nullptr;
    /// Makes a new instance, or null for abstract types.
    std::function<std::shared_ptr<Object>()> create;
    /// True when `o` is an instance of this type (or derived).
    std::function<bool(const Object*)> isInstance;
    bool isComponent = false;
    /// For behaviours: which pointer hooks (PointerHook bits) the type overrides, so the UI
    /// event system can send an event to the nearest object that handles it.
    uint32_t pointerHooks = 0;

    /// Own and inherited fields, in declaration order (base first).
    const std::vector<const FieldInfo*>& fields() const { return allFields_; }
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;

    // Registration data (filled by TypeBuilder).
    std::vector<FieldInfo> ownFields;
    std::vector<MethodInfo> ownMethods;

  private:
    friend class TypeRegistry;
    std::vector<const FieldInfo*> allFields_;
    std::unordered_map<std::string, const FieldInfo*, StringHash, std::equal_to<>> fieldMap_;
    std::unordered_map<std::string, const MethodInfo*, StringHash, std::equal_to<>> methodMap_;
};

class TypeRegistry {
  public:
    static TypeInfo& Register(std::type_index id, std::string name);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index id);
    template <class T> static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    /// The registered type of an object's dynamic type (nearest registered base).
    static const TypeInfo* TypeOf(const Object* o);
    static void Finalize();
    static std::vector<const TypeInfo*> All();
};

// ---- conversions between C++ field types and Value -------------------------------------------

/// Adapts an object to the requested C++ type: a game object to one of its components, a
/// component to its game object or to a sibling component. Null when impossible.
Object* AdaptObject(Object* o, std::type_index target);

template <class T, class = void> struct ValueTraits; // unsupported field type: compile error

template <> struct ValueTraits<bool> {
    static FieldType Type() { return {ValueKind::Bool}; }
    static Value To(bool b) { return b; }
    static bool From(const Value& v, bool& out) {
        double d;
        if (!v.asNumber(d)) return false;
        out = d != 0.0;
        return true;
    }
};
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static FieldType Type() { return {ValueKind::Int}; }
    static Value To(T i) { return static_cast<int>(i); }
    static bool From(const Value& v, T& out) {
        double d;
        // Out of the field's range (or not a number at all): refused, never converted.
        if (!v.asNumber(d) || !(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                                d <= static_cast<double>(std::numeric_limits<T>::max())))
            return false;
        out = static_cast<T>(d);
        return true;
    }
};
template <class T> struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static FieldType Type() { return {ValueKind::Int, true}; }
    static Value To(T e) { return static_cast<int>(e); }
    static bool From(const Value& v, T& out) {
        double d;
        if (!v.asNumber(d) || !(d >= -2147483648.0 && d <= 2147483647.0)) return false;
        out = static_cast<T>(static_cast<int>(d));
        return true;
    }
};
template <class T> struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static FieldType Type() { return {ValueKind::Float}; }
    static Value To(T f) { return static_cast<float>(f); }
    static bool From(const Value& v, T& out) {
        double d;
        if (!v.asNumber(d)) return false;
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(d);
        return true;
    }
};
template <> struct ValueTraits<std::string> {
    static FieldType Type() { return {ValueKind::String}; }
    static Value To(const std::string& s) { return s; }
    static bool From(const Value& v, std::string& out) {
        if (auto* s = v.asString()) {
            out = *s;
            return true;
        }
        if (v.isNone()) {
            out.clear();
            return true;
        }
        return false;
    }
};
#define ENGINE_PLAIN_VALUE_TRAITS(T)                                                               \
    template <> struct ValueTraits<T> {                                                            \
        static FieldType Type() { return {ValueKind::T}; }                                         \
        static Value To(const T& x) { return x; }                                                  \
        static bool From(const Value& v, T& out) {                                                 \
            if (auto* p = std::get_if<T>(&v.v)) {                                                  \
                out = *p;                                                                          \
                return true;                                                                       \
            }                                                                                      \
            return false;                                                                          \
        }                                                                                          \
    };
ENGINE_PLAIN_VALUE_TRAITS(Vector2)
ENGINE_PLAIN_VALUE_TRAITS(Vector4)
ENGINE_PLAIN_VALUE_TRAITS(Quaternion)
#undef ENGINE_PLAIN_VALUE_TRAITS
template <> struct ValueTraits<Vector3> {
    static FieldType Type() { return {ValueKind::Vector3}; }
    static Value To(const Vector3& x) { return x; }
    static bool From(const Value& v, Vector3& out) {
        if (auto* p = std::get_if<Vector3>(&v.v)) {
            out = *p;
            return true;
        }
        if (auto* p = std::get_if<Vector2>(&v.v)) {
            out = {p->x, p->y, 0};
            return true;
        }
        return false;
    }
};
template <> struct ValueTraits<Color> {
    static FieldType Type() { return {ValueKind::Color}; }
    static Value To(const Color& x) { return x; }
    static bool From(const Value& v, Color& out) {
        if (auto* p = std::get_if<Color>(&v.v)) {
            out = *p;
            return true;
        }
        if (auto* p = std::get_if<Vector4>(&v.v)) {
            out = {p->x, p->y, p->z, p->w};
            return true;
        }
        if (auto* p = std::get_if<Vector3>(&v.v)) {
            out = {p->x, p->y, p->z, 1};
            return true;
        }
        return false;
    }
};
template <class T> struct ValueTraits<Ref<T>> {
    static FieldType Type() {
        FieldType t{ValueKind::Object};
        t.objectType = typeid(T);
        return t;
    }
    static Value To(const Ref<T>& r) { return Value(r); }
    static bool From(const Value& v, Ref<T>& out) {
        if (v.isNone()) {
            out = nullptr;
            return true;
        }
        if (v.kind() != ValueKind::Object) return false;
        Object* o = v.asObject();
        if (!o || !o->alive()) {
            out = nullptr;
            return true;
        }
        T* t = dynamic_cast<T*>(o);
        if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>) {
            if (!t) {
                GameObject* go = dynamic_cast<GameObject*>(o);
                if (!go)
                    if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
                if constexpr (std::is_same_v<T, GameObject>)
                    t = go;
                else
                    t = go ? go->template GetComponent<T>() : nullptr;
            }
        }
        if (!t) return false;
        out = Ref<T>(t);
        return true;
    }
};
template <class E> struct ValueTraits<std::vector<E>> {
    static FieldType Type() {
        FieldType t{ValueKind::List};
        t.element = std::make_shared<FieldType>(ValueTraits<E>::Type());
        return t;
    }
    static Value To(const std::vector<E>& l) {
        ValueList out;
        out.reserve(l.size());
        for (const auto& e : l)
            out.push_back(ValueTraits<E>::To(e));
        return Value(std::move(out));
    }
    static bool From(const Value& v, std::vector<E>& out) {
        const ValueList* l = v.asList();
        if (!l) {
            // Scripts write short number lists as vectors: [3,0,2].
            float f[4];
            int n = 0;
            if (auto* p = std::get_if<Vector2>(&v.v))
                f[0] = p->x, f[1] = p->y, n = 2;
            else if (auto* p = std::get_if<Vector3>(&v.v))
                f[0] = p->x, f[1] = p->y, f[2] = p->z, n = 3;
            else if (auto* p = std::get_if<Vector4>(&v.v))
                f[0] = p->x, f[1] = p->y, f[2] = p->z, f[3] = p->w, n = 4;
            if (n > 0) {
                ValueList tmp;
                for (int i = 0; i < n; ++i)
                    tmp.push_back(Value(f[i]));
                return From(Value(std::move(tmp)), out);
            }
            return v.isNone() ? (out.clear(), true) : false;
        }
        std::vector<E> tmp(l->size());
        for (size_t i = 0; i < l->size(); ++i)
            if (!ValueTraits<E>::From((*l)[i], tmp[i])) return false;
        out = std::move(tmp);
        return true;
    }
};

template <class T> using Bare = std::remove_cvref_t<T>;

namespace detail {
template <class R> Value ReturnValue(R&& r) {
    if constexpr (std::is_same_v<Bare<R>, Routine>)
        return Value();
    else
        return ValueTraits<Bare<R>>::To(r);
}
template <class A> Bare<A> Arg(std::span<const Value> args, size_t i) {
    Bare<A> a{};
    if (i < args.size()) ValueTraits<Bare<A>>::From(args[i], a);
    return a;
}
/// Starts a routine returned by a method called by name on `self` (a Behaviour).
void StartRoutineOn(Object* self, Routine&& r);
} // namespace detail

/// Bits of TypeInfo::pointerHooks, one per Behaviour pointer hook.
enum PointerHook : uint32_t {
    kHookPointerDown = 1,
    kHookPointerUp = 2,
    kHookPointerEnter = 4,
    kHookPointerExit = 8,
    kHookPointerClick = 16,
    kHookDrag = 32
};

namespace detail {
// A hook that C redeclares (publicly or not) has a member-pointer type other than Behaviour's.
#define ENGINE_POINTER_HOOK_TEST(Hook, Sig, Bit)                                                   \
    if constexpr (!requires { &C::Hook; })                                                         \
        m |= Bit;                                                                                  \
    else if constexpr (!std::is_same_v<decltype(&C::Hook), void(Behaviour::*) Sig>)                \
        m |= Bit;
template <class C> constexpr uint32_t PointerHooksOf() {
    uint32_t m = 0;
    ENGINE_POINTER_HOOK_TEST(OnPointerDown, (int, Vector2), kHookPointerDown)
    ENGINE_POINTER_HOOK_TEST(OnPointerUp, (int, Vector2), kHookPointerUp)
    ENGINE_POINTER_HOOK_TEST(OnPointerEnter, (int), kHookPointerEnter)
    ENGINE_POINTER_HOOK_TEST(OnPointerExit, (int), kHookPointerExit)
    ENGINE_POINTER_HOOK_TEST(OnPointerClick, (int), kHookPointerClick)
    ENGINE_POINTER_HOOK_TEST(OnDrag, (int, Vector2, Vector2), kHookDrag)
    return m;
}
#undef ENGINE_POINTER_HOOK_TEST
} // namespace detail

template <class C> class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}

    /// A member field (of C or of a base of C).
    template <class B, class F>
    requires std::is_base_of_v<B, C> TypeBuilder& field(const char* name, F B::*ptr) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<F>::Type();
        f.get = [ptr](Object* self) { return ValueTraits<F>::To(static_cast<C*>(self)->*ptr); };
        f.set = [ptr](Object* self, const Value& v) {
            return ValueTraits<F>::From(v, static_cast<C*>(self)->*ptr);
        };
        t_.ownFields.push_back(std::move(f));
        return *this;
    }
    /// A static field.
    template <class F> TypeBuilder& field(const char* name, F* ptr) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<F>::Type();
        f.isStatic = true;
        f.get = [ptr](Object*) { return ValueTraits<F>::To(*ptr); };
        f.set = [ptr](Object*, const Value& v) { return ValueTraits<F>::From(v, *ptr); };
        t_.ownFields.push_back(std::move(f));
        return *this;
    }
    /// A computed field with a getter and an optional setter.
    template <class F>
    TypeBuilder& property(const char* name, std::function<F(C&)> get,
                          std::function<void(C&, const F&)> set = {}) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<F>::Type();
        f.get = [get](Object* self) { return ValueTraits<F>::To(get(*static_cast<C*>(self))); };
        f.set = [set](Object* self, const Value& v) {
            F tmp{};
            if (!set || !ValueTraits<F>::From(v, tmp)) return false;
            set(*static_cast<C*>(self), tmp);
            return true;
        };
        t_.ownFields.push_back(std::move(f));
        return *this;
    }
    /// A member method callable by name (0 to 4 parameters).
    template <class B, class R, class... A>
    requires std::is_base_of_v<B, C> TypeBuilder& method(const char* name, R (B::*fn)(A...)) {
        MethodInfo m;
        m.name = name;
        m.params = {ValueTraits<Bare<A>>::Type()...};
        m.returnsRoutine = std::is_same_v<Bare<R>, Routine>;
        m.invoke = [fn](Object* self, std::span<const Value> args) -> Value {
            C* c = static_cast<C*>(self);
            return Call(c, fn, args, std::index_sequence_for<A...>{});
        };
        t_.ownMethods.push_back(std::move(m));
        return *this;
    }
    /// A const member method callable by name (queries such as GetInteger).
    template <class B, class R, class... A>
    requires std::is_base_of_v<B, C> TypeBuilder& method(const char* name, R (B::*fn)(A...) const) {
        MethodInfo m;
        m.name = name;
        m.params = {ValueTraits<Bare<A>>::Type()...};
        m.invoke = [fn](Object* self, std::span<const Value> args) -> Value {
            const C* c = static_cast<const C*>(self);
            return CallConst(c, fn, args, std::index_sequence_for<A...>{});
        };
        t_.ownMethods.push_back(std::move(m));
        return *this;
    }
    /// A static method callable by name.
    template <class R, class... A> TypeBuilder& method(const char* name, R (*fn)(A...)) {
        MethodInfo m;
        m.name = name;
        m.params = {ValueTraits<Bare<A>>::Type()...};
        m.isStatic = true;
        m.invoke = [fn](Object*, std::span<const Value> args) -> Value {
            return CallStatic(fn, args, std::index_sequence_for<A...>{});
        };
        t_.ownMethods.push_back(std::move(m));
        return *this;
    }

  private:
    template <class B, class R, class... A, size_t... I>
    static Value Call(C* c, R (B::*fn)(A...), std::span<const Value> args,
                      std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (c->*fn)(detail::Arg<A>(args, I)...);
            return Value();
        } else if constexpr (std::is_same_v<Bare<R>, Routine>) {
            detail::StartRoutineOn(c, (c->*fn)(detail::Arg<A>(args, I)...));
            return Value();
        } else {
            return detail::ReturnValue((c->*fn)(detail::Arg<A>(args, I)...));
        }
    }
    template <class B, class R, class... A, size_t... I>
    static Value CallConst(const C* c, R (B::*fn)(A...) const, std::span<const Value> args,
                           std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (c->*fn)(detail::Arg<A>(args, I)...);
            return Value();
        } else {
            return detail::ReturnValue((c->*fn)(detail::Arg<A>(args, I)...));
        }
    }
    template <class R, class... A, size_t... I>
    static Value CallStatic(R (*fn)(A...), std::span<const Value> args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            fn(detail::Arg<A>(args, I)...);
            return Value();
        } else {
            return detail::ReturnValue(fn(detail::Arg<A>(args, I)...));
        }
    }
    TypeInfo& t_;
};

template <class C, class Base> struct TypeRegistrar {
    TypeRegistrar(const char* name, void (*body)(TypeBuilder<C>&)) {
        TypeInfo& t = TypeRegistry::Register(typeid(C), name);
        if constexpr (!std::is_same_v<Base, void>) t.baseId = typeid(Base);
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            t.create = [] { return std::static_pointer_cast<Object>(std::make_shared<C>()); };
        t.isInstance = [](const Object* o) { return dynamic_cast<const C*>(o) != nullptr; };
        if constexpr (std::is_base_of_v<Behaviour, C>) t.pointerHooks = detail::PointerHooksOf<C>();
        TypeBuilder<C> b(t);
        if (body) body(b);
    }
};

} // namespace engine

/// Registers `Class` (deriving from `Base`, or void) under its own name. Follow with the body
/// that describes its fields and methods through `type`.
#define ENGINE_REGISTER_TYPE(Class, Base) ENGINE_REGISTER_TYPE_NAMED(Class, Class, Base)
#define ENGINE_REGISTER_TYPE_NAMED(Ident, Class, Base)                                             \
    static void engine_register_##Ident(::engine::TypeBuilder<Class>& type);                       \
    static const ::engine::TypeRegistrar<Class, Base> engine_registrar_##Ident(                    \
        #Ident, &engine_register_##Ident);                                                         \
    static void engine_register_##Ident([[maybe_unused]] ::engine::TypeBuilder<Class>& type)
