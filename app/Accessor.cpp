/*
 * Reads and writes the values that script accessors name. Read and Write first try the fixed
 * words, and Read also the accessors registered by extensions; other text goes to ResolveChain,
 * which finds a static field or a scene object to start from. ApplySteps then follows the
 * remaining `:`, `.` and `[ ]` steps, handing one AccessorNode from step to step. A node carries
 * what was found so far and often a `set` function; a step into a vector or list wraps its
 * parent's `set`, so writing one component writes the whole value back. A ScriptError that tests
 * true is a failure, and an empty one is success.
 */
#include "app/Accessor.h"

#include "app/ObjectPath.h"
#include "app/StateHash.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace trainsim {

using engine::GameObject;
using engine::Value;
using engine::ValueKind;
using K = ScriptError::Kind;

namespace {

// The kinds follow one pattern below: Syntax for malformed text or a value that cannot be written,
// Unknown for a type, field or step that does not apply, Unresolved for an object, component or
// list index that is not there at this moment, and Failed for an extension's own failure.
ScriptError Err(K k, std::string m) {
    return ScriptError::Make(k, std::move(m));
}

bool ToVector3(const Value& v, engine::Vector3& out) {
    return engine::ValueTraits<engine::Vector3>::From(v, out);
}

std::string KindName(const Value& v) {
    if (v.kind() == ValueKind::Object) return "reference";
    return engine::ValueKindName(v.kind());
}

/// Integer fields take whole numbers within 32 bits (a wider value would wrap).
bool FitsField(const engine::FieldType& t, const Value& v) {
    double d;
    // Values that are not numbers pass, so that the field's own setter refuses them and the
    // message names the field's type. 3000000000 for an Int field stops at the range test below
    // instead, and so does NaN, because both comparisons are false. A fraction is not tested here.
    if (t.kind != ValueKind::Int || !v.asNumber(d)) return true;
    return d >= -2147483648.0 && d <= 2147483647.0;
}

std::string OutOfRange(const Value& v, const std::string& label) {
    return v.describe() + " does not fit " + label + " (a 32-bit integer)";
}

// ---- the runner's own accessors --------------------------------------------------------------

ScriptError ReadSpecial(std::string_view word, std::span<const ScriptToken> args, Value& out,
                        bool& handled) {
    // Starts true and is cleared only in the last branch, so each matching word needs no line of
    // its own. The caller must look at the returned error first: an error leaves `handled` true.
    // Words are compared whole, so `scene.length` matches nothing here and is resolved as an
    // object path.
    handled = true;
    // Returns an empty error when exactly one argument is present. Branches that read args[0] must
    // call it first, since the general argument check comes only after the whole chain of
    // branches.
    auto needArg = [&](const char* what) -> ScriptError {
        if (args.size() != 1)
            return Err(K::Syntax, std::string(word) + " takes one " + what + ", e.g. " +
                                      std::string(word) + " \"" + what + "\"");
        return {};
    };
    if (word == "scene") {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        // No active scene and an active scene without a name both read as null.
        out = s && !s->name.empty() ? Value(s->name) : Value();
    } else if (word == "scenes") {
        std::string names;
        for (engine::Scene* s : engine::SceneManager::loadedScenes()) {
            if (!s) continue;
            if (!names.empty()) names += ',';
            names += s->name;
        }
        // With no scene loaded this is an empty string, not null.
        out = names;
    } else if (word == "time.scale") {
        out = engine::Time::timeScale();
    } else if (word == "time.now") {
        out = engine::Time::timeAsDouble();
    } else if (word == "time.real") {
        out = engine::Time::realtimeSinceStartup();
    } else if (word == "frame") {
        out = static_cast<int>(engine::Time::frameCount());
    } else if (word == "camera") {
        engine::Camera* c = engine::Camera::screenCamera();
        out = c ? Value(c->gameObject()->name) : Value();
    } else if (word == "log.count") {
        if (auto e = needArg("text")) return e;
        out = engine::Log::CountSinceMark(args[0].text);
    } else if (word == "prefs.int" || word == "prefs.float" || word == "prefs.string" ||
               word == "prefs.has") {
        if (auto e = needArg("key")) return e;
        const std::string& key = args[0].text;
        if (word == "prefs.int")
            out = static_cast<int>(engine::Prefs::GetInt(key));
        else if (word == "prefs.float")
            out = engine::Prefs::GetFloat(key);
        else if (word == "prefs.string")
            out = engine::Prefs::GetString(key);
        else
            out = engine::Prefs::HasKey(key);
    } else if (word == "objects") {
        if (auto e = needArg("component type")) return e;
        const engine::TypeInfo* type = engine::TypeRegistry::Find(args[0].text);
        // A misspelt type is an error, whereas a known type that no object carries gives an empty
        // string, so a script can tell the two apart.
        if (!type) return Err(K::Unknown, "unknown component type '" + args[0].text + "'");
        std::string paths;
        engine::ForEachSceneObject(true, [&](GameObject* g) {
            for (auto& c : g->components())
                if (type->isInstance && type->isInstance(c.get())) {
                    if (!paths.empty()) paths += ',';
                    paths += ObjectPath::Of(g);
                    break;
                }
            return true;
        });
        out = paths;
    } else if (word == "state.hash") {
        out = StateHash::Hex(StateHash::Compute());
    } else if (word == "clock.utc") {
        out = engine::Clock::FormatIso8601(engine::Clock::UtcNow());
    } else if (word == "clock.local") {
        out = engine::Clock::FormatIso8601(engine::Clock::LocalNow());
    } else if (word == "clock.zone") {
        out = engine::Clock::LocalOffsetMinutes();
    } else if (word == "device.language") {
        out = engine::Device::language();
    } else if (word == "device.arch") {
        out = engine::Device::arch();
    } else if (word == "app.quit") {
        out = engine::Engine::quitRequested();
    } else if (word == "app.paused") {
        out = engine::Application::isPaused();
    } else if (word == "screen") {
        out = engine::Vector2(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    } else {
        handled = false;
    }
    // The words excluded here have checked their one argument themselves; the rest take none. A
    // new word that takes an argument has to be excluded here as well, or its valid use is
    // refused. `out` is already filled when this error is returned.
    if (handled && word != "log.count" && word.substr(0, 6) != "prefs." && word != "objects" &&
        !args.empty())
        return Err(K::Syntax, std::string(word) + " takes no arguments");
    return {};
}

// Covers only the words that can be written. A read-only word such as `frame` ends with `handled`
// false, and Write then refuses it through IsSpecial. Each branch checks its value before it
// touches the engine, so a refused write changes nothing.
ScriptError WriteSpecial(std::string_view word, std::span<const ScriptToken> args, const Value& v,
                         bool& handled) {
    handled = true;
    double d = 0;
    // Null when the value is not a string; the string branches test it before use.
    const std::string* s = v.asString();
    if (word == "time.scale") {
        if (!v.asNumber(d) || d < 0) return Err(K::Syntax, "time.scale takes a number >= 0");
        engine::Time::setTimeScale(static_cast<float>(d));
    } else if (word == "prefs.int" || word == "prefs.float" || word == "prefs.string") {
        if (args.size() != 1) return Err(K::Syntax, std::string(word) + " takes one key");
        if (word == "prefs.string") {
            if (!s) return Err(K::Syntax, "prefs.string takes a string value");
            engine::Prefs::SetString(args[0].text, *s);
        } else if (!v.asNumber(d)) {
            return Err(K::Syntax, std::string(word) + " takes a number");
        } else if (word == "prefs.int") {
            // The range is tested before the cast because converting a double outside the range of
            // int32_t is undefined in C++. The floor comparison refuses fractions, which the cast
            // would silently cut: 2.5 is an error and does not become 2.
            if (d < -2147483648.0 || d > 2147483647.0 || d != std::floor(d))
                return Err(K::Syntax, "prefs.int takes a whole number that fits 32 bits");
            engine::Prefs::SetInt(args[0].text, static_cast<int32_t>(d));
        } else {
            engine::Prefs::SetFloat(args[0].text, static_cast<float>(d));
        }
    } else if (word == "clock.utc") {
        double t;
        if (!s || !engine::Clock::ParseIso8601(*s, t))
            return Err(K::Syntax, "clock.utc takes a time like \"2027-01-05T23:59:58Z\"");
        engine::Clock::SetUtc(t);
    } else if (word == "clock.zone") {
        if (!v.asNumber(d) || std::fabs(d) > 1440)
            return Err(K::Syntax, "clock.zone takes minutes east of UTC (-1440 to 1440)");
        // The cast drops a fraction of a minute, so 90.5 sets an offset of 90.
        engine::Clock::SetLocalOffsetMinutes(static_cast<int>(d));
    } else if (word == "device.language" || word == "device.arch") {
        if (!s) return Err(K::Syntax, std::string(word) + " takes a string");
        if (word == "device.language")
            engine::Device::SetLanguage(*s);
        else
            engine::Device::SetArch(*s);
    } else {
        handled = false;
    }
    return {};
}

// ---- chains ---------------------------------------------------------------------------------

AccessorNode ObjectNode(GameObject* go) {
    // No `set` is given: an object reached this way can be stepped into but not assigned.
    // Normalize adds one back when the object came from a writable reference.
    AccessorNode n;
    n.kind = AccessorNode::Kind::Object;
    n.object = go;
    return n;
}

AccessorNode InstanceNode(engine::Object* o) {
    AccessorNode n;
    n.kind = AccessorNode::Kind::Instance;
    n.instance = o;
    // An instance that is not a component, such as an asset, keeps both `component` and `object`
    // null. Later steps rely on this: a `:Comp` step is refused without an object, and
    // InstanceMember then looks at registered fields only.
    n.component = dynamic_cast<engine::Component*>(o);
    n.object = n.component ? n.component->gameObject() : nullptr;
    return n;
}

/// A value holding a live reference becomes the object or instance it names; a dead one reads
/// as null.
void Normalize(AccessorNode& n) {
    // Nodes that are already objects or instances, and plain values, are left alone, so calling
    // this repeatedly does no harm.
    if (n.kind != AccessorNode::Kind::Value || n.value.kind() != ValueKind::Object) return;
    engine::Object* o = n.value.asObject();
    // The alive test comes before the casts because a reference can still hold an object that has
    // been destroyed. `n.set` stays in place here, so a field with a dead reference can still be
    // given a new one.
    if (!o || !o->alive()) {
        n.value = Value();
        return;
    }
    // Both branches below replace the whole node, which would lose the setter of the field that
    // held the reference. It is moved out first and put back afterwards.
    auto set = std::move(n.set);
    if (auto* go = dynamic_cast<GameObject*>(o))
        n = ObjectNode(go);
    else
        n = InstanceNode(o);
    n.set = std::move(set);
}

// The reverse of Normalize for the end of a read: objects and instances are wrapped as references
// again, so the caller receives a plain Value in every case.
Value NodeValue(const AccessorNode& n) {
    switch (n.kind) {
    case AccessorNode::Kind::Object:
        return Value(engine::Ref<GameObject>(n.object));
    case AccessorNode::Kind::Instance:
        return Value(engine::Ref<engine::Object>(n.instance));
    default:
        return n.value;
    }
}

// Builds a node for one vector property of the transform. The value is read at once, while `set`
// asks for the transform again when it runs. The setter holds `go` as a plain pointer without an
// alive test, so the node should be used right after it is resolved.
template <class Get, class Set> AccessorNode TransformProp(GameObject* go, Get get, Set set) {
    AccessorNode n;
    n.value = get(go->transform());
    n.set = [go, set](const Value& v) -> std::string {
        engine::Vector3 x;
        if (!ToVector3(v, x)) return "expected a vector [x,y,z], got " + v.describe();
        set(go->transform(), x);
        return {};
    };
    return n;
}

// Fills `out` and returns true for a known property name; on false `out` is untouched, which lets
// InstanceMember use this as a fallback and write its own message. Properties without a `set`,
// such as childCount and screen, are read-only.
bool ObjectMember(GameObject* go, std::string_view m, AccessorNode& out) {
    using engine::Transform;
    using engine::Vector3;
    AccessorNode n;
    // `active` also depends on the parents and is read-only; `self` is the object's own switch and
    // is the one that can be written. After writing true to `self`, `active` still reads false
    // while a parent is inactive.
    if (m == "active") {
        n.value = go->activeInHierarchy();
    } else if (m == "self") {
        n.value = go->activeSelf();
        n.set = [go](const Value& v) -> std::string {
            double d;
            if (!v.asNumber(d)) return "expected true or false, got " + v.describe();
            go->SetActive(d != 0);
            return {};
        };
    } else if (m == "position") {
        n = TransformProp(
            go, [](Transform* t) { return t->position(); },
            [](Transform* t, Vector3 v) { t->setPosition(v); });
    } else if (m == "localPosition") {
        n = TransformProp(
            go, [](Transform* t) { return t->localPosition(); },
            [](Transform* t, Vector3 v) { t->setLocalPosition(v); });
    } else if (m == "euler") {
        n = TransformProp(
            go, [](Transform* t) { return t->eulerAngles(); },
            [](Transform* t, Vector3 v) { t->setEulerAngles(v); });
    } else if (m == "localEuler") {
        n = TransformProp(
            go, [](Transform* t) { return t->localEulerAngles(); },
            [](Transform* t, Vector3 v) { t->setLocalEulerAngles(v); });
    } else if (m == "localScale") {
        n = TransformProp(
            go, [](Transform* t) { return t->localScale(); },
            [](Transform* t, Vector3 v) { t->setLocalScale(v); });
    } else if (m == "name" || m == "tag") {
        // The flag is captured by value because `m` is a view of the script text, which the setter
        // should not depend on when it runs later.
        bool isName = m == "name";
        n.value = isName ? go->name : go->tag;
        n.set = [go, isName](const Value& v) -> std::string {
            const std::string* s = v.asString();
            if (!s) return "expected a string, got " + v.describe();
            (isName ? go->name : go->tag) = *s;
            return {};
        };
    } else if (m == "layer") {
        n.value = go->layer;
        n.set = [go](const Value& v) -> std::string {
            double d;
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused too. A fraction inside the range is cut by the cast below: 3.7 stores layer
            // 3, and 31.5 is refused.
            if (!v.asNumber(d) || !(d >= 0 && d <= 31))
                return "expected a layer 0..31, got " + v.describe();
            go->layer = static_cast<int>(d);
            return {};
        };
    } else if (m == "childCount") {
        n.value = go->transform()->childCount();
    } else if (m == "screen") {
        n.value = Accessor::ScreenFraction(go);
    } else if (m == "gameObject") {
        n = ObjectNode(go);
    } else if (m == "transform") {
        n = InstanceNode(go->transform());
    } else {
        return false;
    }
    out = std::move(n);
    return true;
}

// Registered fields are looked up first and the properties of the owning object second, so a field
// called `name` hides the object's name, while `OBJ:Comp.position` still works when Comp has no
// such field.
ScriptError InstanceMember(const AccessorNode& cur, std::string_view m, AccessorNode& out) {
    engine::Object* o = cur.instance;
    const engine::TypeInfo* type = engine::TypeRegistry::TypeOf(o);
    if (type)
        if (const engine::FieldInfo* f = type->FindField(m)) {
            AccessorNode n;
            n.value = f->get(o);
            std::string label = type->name + "." + f->name;
            n.set = [o, f, label](const Value& v) -> std::string {
                // Tested before f->set so that a number too wide for the field is reported by its
                // range and not as a type mismatch.
                if (!FitsField(f->type, v)) return OutOfRange(v, label);
                if (f->set(o, v)) return {};
                return "cannot write " + v.describe() + " to " + label + " (" + f->type.describe() +
                       ")";
            };
            out = std::move(n);
            return {};
        }
    // Only components have an object here; for an asset the lookup ends with the error below.
    if (cur.object && ObjectMember(cur.object, m, out)) return {};
    std::string tname = type ? type->name : "object";
    return Err(K::Unknown, tname + " has no field '" + std::string(m) + "'");
}

// Handles lengths and the components of vectors and colours. `out` must be a different node from
// `cur`, because `v` refers into `cur` while the result is built.
ScriptError ValueMember(const AccessorNode& cur, std::string_view m, AccessorNode& out) {
    const Value& v = cur.value;
    AccessorNode n;
    // Length nodes get no `set`, so a length can be read but not assigned. For a string it is the
    // size in bytes, not in visible characters.
    if (m == "length" || m == "Count" || m == "Length") {
        if (const auto* l = v.asList())
            n.value = static_cast<int>(l->size());
        else if (const auto* s = v.asString())
            n.value = static_cast<int>(s->size());
        else
            return Err(K::Unknown, "." + std::string(m) + " needs a list or a string, not a " +
                                       KindName(v) + " (" + v.describe() + ")");
        out = std::move(n);
        return {};
    }
    // Components of vectors and colours: .x .y .z .w and .r .g .b .a.
    static const char* kNames[] = {"x", "y", "z", "w", "r", "g", "b", "a"};
    int comp = -1;
    // The names lie in two groups of four, so the remainder gives the slot: `g` is at 5 and 5 % 4
    // = 1, the same slot as `y`. Either spelling works on any of the types below, so `.x` of a
    // colour is its red.
    for (int i = 0; i < 8; ++i)
        if (m == kNames[i]) comp = i % 4;
    float* slots = nullptr;
    int count = 0;
    // `slots` will point into this copy, so it has to stay alive and unchanged until the component
    // has been read. The setter below captures its own copy.
    Value copy = v;
    std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            // Taking the address of the first member and indexing from it relies on the engine
            // types holding their floats side by side in this order. A new type added here must do
            // the same and must also be added to the visit in the setter.
            if constexpr (std::is_same_v<T, engine::Vector2>)
                slots = &x.x, count = 2;
            else if constexpr (std::is_same_v<T, engine::Vector3>)
                slots = &x.x, count = 3;
            else if constexpr (std::is_same_v<T, engine::Vector4>)
                slots = &x.x, count = 4;
            else if constexpr (std::is_same_v<T, engine::Quaternion>)
                slots = &x.x, count = 4;
            else if constexpr (std::is_same_v<T, engine::Color>)
                slots = &x.r, count = 4;
        },
        copy.v);
    // Three cases end here: a value that is not a vector or colour, a name that is not a
    // component, and a component the type lacks, such as `.w` of a Vector3, where comp is 3 and
    // count is 3.
    if (!slots || comp < 0 || comp >= count)
        return Err(K::Unknown, "." + std::string(m) + " does not apply to a " + KindName(v) + " (" +
                                   v.describe() + ")");
    n.value = slots[comp];
    // A component can be written only if its parent can. `OBJ.screen.x` is therefore read-only, as
    // `screen` has no setter.
    if (cur.set) {
        auto parentSet = cur.set;
        // Writing replaces one float in the captured copy and hands the whole value to the parent.
        // With a position of (1, 2, 3), writing 5 to `.y` makes the copy (1, 5, 3), which then
        // goes to setPosition. The lambda is mutable because it changes its own copy.
        n.set = [parentSet, copy, comp](const Value& nv) mutable -> std::string {
            double d;
            if (!nv.asNumber(d)) return "expected a number, got " + nv.describe();
            std::visit(
                [&](auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, engine::Color>)
                        (&x.r)[comp] = float(d);
                    else if constexpr (std::is_same_v<T, engine::Vector2> ||
                                       std::is_same_v<T, engine::Vector3> ||
                                       std::is_same_v<T, engine::Vector4> ||
                                       std::is_same_v<T, engine::Quaternion>)
                        (&x.x)[comp] = float(d);
                },
                copy.v);
            return parentSet(copy);
        };
    }
    out = std::move(n);
    return {};
}

// Indexes count from 0, and a negative one is out of range rather than counted from the end. An
// index past the end is Unresolved because the list may grow, while indexing something that is not
// a list is Unknown.
ScriptError Element(const AccessorNode& cur, int index, AccessorNode& out) {
    const engine::ValueList* l = cur.value.asList();
    if (!l)
        return Err(K::Unknown, "[" + std::to_string(index) + "] needs a list, not a " +
                                   KindName(cur.value) + " (" + cur.value.describe() + ")");
    if (index < 0 || index >= static_cast<int>(l->size()))
        return Err(K::Unresolved, "index " + std::to_string(index) + " is out of range (length " +
                                      std::to_string(l->size()) + ")");
    AccessorNode n;
    n.value = (*l)[index];
    if (cur.set) {
        auto parentSet = cur.set;
        // The whole list is copied because the parent setter takes a complete value. In `list[1].x
        // = 5` the vector's setter calls this one, which puts the vector into slot 1 and passes
        // the full list to the field.
        engine::ValueList copy = *l;
        n.set = [parentSet, copy, index](const Value& nv) mutable -> std::string {
            copy[index] = nv;
            return parentSet(Value(copy));
        };
    }
    out = std::move(n);
    return {};
}

/// Position of the first ':' or '.' or '[' at or after `from`, outside quotes.
size_t NextBreak(std::string_view s, size_t from, const char* breaks) {
    // Skips quoted stretches, stepping over a backslash together with the character after it so
    // that `\"` does not close the quote. In `"a.b".name` the dot inside the quotes is passed over
    // and the result is 5. An unclosed quote runs to the end, and the result is then s.size(),
    // which is valid for substr.
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '"') {
            size_t j = i + 1;
            while (j < s.size() && s[j] != '"')
                j += s[j] == '\\' ? 2 : 1;
            i = j;
            continue;
        }
        if (std::strchr(breaks, s[i])) return i;
    }
    return s.size();
}

/// `wantInstance`: a chain that ends in ":Comp" gives the component rather than whether it
/// exists (for calls and messages).
ScriptError ApplySteps(AccessorNode node, std::string_view rest, const std::string& whole,
                       AccessorNode& out, bool wantInstance) {
    // Consumes `rest` from left to right; each branch must move `i` forward before it continues,
    // or the loop would not end.
    size_t i = 0;
    while (i < rest.size()) {
        // Done before each step, so references are followed on the way. The result of the last
        // step is not normalized here: Read returns the reference as it is, and Resolve normalizes
        // it itself.
        Normalize(node);
        // A null in the middle of a chain is not an error: the later steps are still parsed, so
        // bad syntax and unknown component types are reported, but they are not applied.
        const bool isNull = node.kind == AccessorNode::Kind::Value && node.value.isNone();
        char c = rest[i];
        if (c == ':') {
            // A component type; dotted type names are matched longest first.
            size_t end = NextBreak(rest, i + 1, ":[");
            std::string_view body = rest.substr(i + 1, end - i - 1);
            const engine::TypeInfo* type = nullptr;
            size_t used = 0;
            // Tries each prefix that ends at a dot or at the end and keeps the last match, which
            // is the longest. For `:A.B.speed` with A.B registered, `used` is 3 and `.speed` is
            // left for the next round.
            for (size_t p = 0; p <= body.size(); ++p) {
                if (p != body.size() && body[p] != '.') continue;
                if (auto* t = engine::TypeRegistry::Find(body.substr(0, p))) type = t, used = p;
            }
            if (!type) {
                std::string first(body.substr(0, body.find('.')));
                return Err(K::Unknown, "unknown component type '" + first + "' in " + whole);
            }
            i += 1 + used;
            if (isNull) continue;
            GameObject* go = node.object;
            // A component node still has its object, so `OBJ:A:B` goes from one component to
            // another on the same object. Plain values and assets have none and are refused.
            if (node.kind == AccessorNode::Kind::Value || !go)
                return Err(K::Unknown, "':" + type->name + "' needs an object in " + whole);
            engine::Component* comp = go->GetComponent(*type);
            // At the end of the chain a component step answers whether the component exists. With
            // wantInstance a component that exists is passed on as an instance, but a missing one
            // still gives false. The fresh node drops any setter, so this answer is read-only.
            if (i >= rest.size() && !(wantInstance && comp)) {
                node = AccessorNode{};
                node.value = comp != nullptr;
                continue;
            }
            // Reached only when more steps follow, as in `OBJ:Comp.field`; without the component
            // there is nothing to apply them to.
            if (!comp)
                return Err(K::Unresolved,
                           "object '" + ObjectPath::Of(go) + "' has no " + type->name);
            node = InstanceNode(comp);
        } else if (c == '.') {
            size_t end = NextBreak(rest, i + 1, ".[:");
            std::string_view m = rest.substr(i + 1, end - i - 1);
            if (m.empty()) return Err(K::Syntax, "empty name after '.' in " + whole);
            i = end;
            if (isNull) continue;
            AccessorNode next;
            if (node.kind == AccessorNode::Kind::Object) {
                if (!ObjectMember(node.object, m, next))
                    return Err(K::Unknown,
                               "'" + std::string(m) + "' is not a property of object '" +
                                   ObjectPath::Of(node.object) +
                                   "' (.active .self .position .localPosition .euler .localEuler "
                                   ".localScale .name .tag .layer .childCount .screen, or "
                                   ":Component.field)");
            } else if (node.kind == AccessorNode::Kind::Instance) {
                if (auto e = InstanceMember(node, m, next)) return e;
            } else if (auto e = ValueMember(node, m, next)) {
                return e;
            }
            node = std::move(next);
        } else if (c == '[') {
            size_t close = rest.find(']', i);
            if (close == std::string_view::npos)
                return Err(K::Syntax, "'[' without ']' in " + whole);
            std::string_view num = rest.substr(i + 1, close - i - 1);
            int index = 0;
            auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), index);
            // The whole text between the brackets must be used up, so `[2x]`, `[]` and a number
            // too large for int are all refused. `[-1]` parses and is refused later by Element.
            if (ec != std::errc() || p != num.data() + num.size())
                return Err(K::Syntax, "'[" + std::string(num) + "]' is not an index in " + whole);
            i = close + 1;
            if (isNull) continue;
            AccessorNode next;
            if (auto e = Element(node, index, next)) return e;
            node = std::move(next);
        } else {
            return Err(K::Syntax, "unexpected '" + std::string(rest.substr(i)) + "' in " + whole);
        }
    }
    out = std::move(node);
    return {};
}

// Tries the static form `Class::field` first, then an object path followed by steps. `whole` keeps
// the full text for messages, as the steps see only the remainder.
ScriptError ResolveChain(std::string_view text, AccessorNode& out, bool wantInstance) {
    const std::string whole(text);
    size_t colons = std::string_view::npos;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '"') break; // quoted object names come first; no class there
        if (text[i] == ':' && text[i + 1] == ':') {
            colons = i;
            break;
        }
    }
    if (colons != std::string_view::npos) {
        std::string cls(text.substr(0, colons));
        const engine::TypeInfo* type = engine::TypeRegistry::Find(cls);
        if (!type) return Err(K::Unknown, "unknown class '" + cls + "' in " + whole);
        std::string_view rest = text.substr(colons + 2);
        size_t end = NextBreak(rest, 0, ".[:");
        std::string name(rest.substr(0, end));
        const engine::FieldInfo* f = type->FindField(name);
        // The static test matters because the field is read and written with a null instance
        // below.
        if (!f || !f->isStatic) return Err(K::Unknown, cls + " has no static field '" + name + "'");
        AccessorNode n;
        n.value = f->get(nullptr);
        std::string label = cls + "::" + name;
        n.set = [f, label](const Value& v) -> std::string {
            if (!FitsField(f->type, v)) return OutOfRange(v, label);
            if (f->set(nullptr, v)) return {};
            return "cannot write " + v.describe() + " to " + label + " (" + f->type.describe() +
                   ")";
        };
        return ApplySteps(std::move(n), rest.substr(end), whole, out, wantInstance);
    }
    // The object path ends at one of the ':' or '.' of the text; names may hold dots, so every
    // split is tried, shortest first.
    ScriptError first;
    // Kept for the final message: it names the shortest part that parses as an object path, when
    // no split finds an object.
    std::string firstPath;
    for (size_t p = 0;; ++p) {
        // For `Car.001.position` the splits tried are `Car`, `Car.001` and the whole text. If an
        // object `Car` exists too, its failure on `.001` is only remembered and the search goes on
        // to `Car.001`. '[' is no split here, so a bracket before the first break goes to
        // ObjectPath::Parse with the name.
        p = NextBreak(text, p, ".:");
        std::string_view pathText = text.substr(0, p);
        ObjectPath path;
        std::string perr;
        if (!pathText.empty() && ObjectPath::Parse(pathText, path, perr)) {
            if (firstPath.empty()) firstPath = std::string(pathText);
            if (GameObject* go = path.Find()) {
                ScriptError e =
                    ApplySteps(ObjectNode(go), text.substr(p), whole, out, wantInstance);
                if (!e) return e;
                // The first failure is the one reported, from the shortest path that did find an
                // object; a later split that succeeds makes it irrelevant.
                if (!first) first = e;
            }
        } else if (firstPath.empty() && p >= text.size()) {
            return Err(K::Syntax, perr.empty() ? "'" + whole + "' is not an accessor" : perr);
        }
        if (p >= text.size()) break;
    }
    if (first) return first;
    if (firstPath.empty()) return Err(K::Syntax, "'" + whole + "' is not an accessor");
    return Err(K::Unresolved, "no object '" + firstPath + "' in the loaded scenes");
}

// `words` and `values` stay in step: one entry in each per token. On an error the entries added so
// far remain in `args`, so the caller must give up on it.
ScriptError ExtensionArgs(std::span<const ScriptToken> toks, engine::ScenarioArgs& args) {
    for (const ScriptToken& t : toks) {
        Value v;
        if (auto e = Accessor::TokenValue(t, v)) return e;
        // A reference token's text does not include its '@', so it is put back for extensions that
        // look at the written word.
        args.words.push_back(t.kind == ScriptToken::Kind::Ref ? "@" + t.text : t.text);
        args.values.push_back(std::move(v));
    }
    return {};
}

ScriptError FromReply(const engine::ScenarioReply& r) {
    using S = engine::ScenarioReply::Status;
    if (r.status == S::Ok) return {};
    // Every status other than Ok and Failed is reported as a mistake in the script.
    return Err(r.status == S::Failed ? K::Failed : K::Syntax, r.message);
}

} // namespace

// This list has to name each word that ReadSpecial answers. A word missing here would still be
// readable, but Write would take it for an object path and give a misleading error. Words
// registered by extensions count as special as well.
bool Accessor::IsSpecial(std::string_view word) {
    static const char* kWords[] = {
        "scene",       "scenes",     "time.scale", "time.now",    "time.real",    "frame",
        "camera",      "log.count",  "prefs.int",  "prefs.float", "prefs.string", "prefs.has",
        "objects",     "state.hash", "clock.utc",  "clock.local", "clock.zone",   "device.language",
        "device.arch", "screen",     "app.quit",   "app.paused"};
    for (const char* w : kWords)
        if (word == w) return true;
    return engine::ScenarioExtensions::FindAccessor(word) != nullptr;
}

ScriptError Accessor::TokenValue(const ScriptToken& t, Value& out) {
    using TK = ScriptToken::Kind;
    switch (t.kind) {
    case TK::Number:
        // Whole numbers that fit 32 bits become int and all others stay double, so 3000000000 is
        // kept exactly instead of overflowing in the cast.
        if (t.isInteger && t.number >= -2147483648.0 && t.number <= 2147483647.0)
            out = static_cast<int>(t.number);
        else
            out = t.number;
        return {};
    case TK::String:
    case TK::Word:
        out = t.text;
        return {};
    case TK::Bool:
        out = t.boolean;
        return {};
    case TK::Null:
        out = Value();
        return {};
    case TK::Vector: {
        const auto& v = t.vector;
        auto f = [&](size_t i) { return static_cast<float>(v[i]); };
        if (v.size() == 2)
            out = engine::Vector2(f(0), f(1));
        else if (v.size() == 3)
            out = engine::Vector3(f(0), f(1), f(2));
        else
            out = engine::Vector4(f(0), f(1), f(2), f(3));
        return {};
    }
    case TK::Ref: {
        std::string err;
        // The object is looked up at the time of the call, so a reference to an object that does
        // not exist now fails as Unresolved.
        GameObject* go = ObjectPath::Resolve(t.text, err);
        if (!go) return Err(K::Unresolved, "@" + t.text + ": " + err);
        out = Value(engine::Ref<GameObject>(go));
        return {};
    }
    }
    return {};
}

Value Accessor::ScreenFraction(GameObject* go) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A RectTransform that has a screenCenter is measured by that, without a camera. If the type,
    // the component, the field or a Vector2 value is missing, the object's world position is
    // projected instead.
    if (const engine::TypeInfo* rect = engine::TypeRegistry::Find("RectTransform"))
        if (engine::Component* c = go->GetComponent(*rect))
            if (const engine::FieldInfo* f = rect->FindField("screenCenter")) {
                Value v = f->get(c);
                if (auto* p = std::get_if<engine::Vector2>(&v.v))
                    return engine::Vector2(p->x / w, p->y / h);
            }
    engine::Camera* cam = engine::Camera::screenCamera();
    if (!cam) return Value();
    engine::Vector3 p = cam->WorldToScreenPoint(go->transform()->position());
    return engine::Vector2(p.x / w, p.y / h);
}

// Passes wantInstance so that `OBJ:Comp` ends at the component itself. Normalizing afterwards
// makes a chain that ends in a reference field deliver the object it refers to, and a dead
// reference a null value.
ScriptError Accessor::Resolve(std::string_view text, AccessorNode& out) {
    ScriptError e = ResolveChain(text, out, true);
    if (!e) Normalize(out);
    return e;
}

ScriptError Accessor::Read(std::span<const ScriptToken> tokens, Value& out) {
    if (tokens.empty()) return Err(K::Syntax, "missing accessor");
    const ScriptToken& head = tokens[0];
    auto args = tokens.subspan(1);
    if (head.kind != ScriptToken::Kind::Word)
        return Err(K::Syntax, "'" + head.text + "' is not an accessor");
    // Extensions are asked before the built-in words, so a registered word takes precedence when
    // reading. Their arguments are turned into values first, and one bad argument prevents the
    // call.
    if (auto* ext = engine::ScenarioExtensions::FindAccessor(head.text)) {
        engine::ScenarioArgs a;
        if (auto e = ExtensionArgs(args, a)) return e;
        return FromReply((*ext)(a, out));
    }
    bool handled = false;
    if (auto e = ReadSpecial(head.text, args, out, handled)) return e;
    if (handled) return {};
    if (!args.empty())
        return Err(K::Syntax, "unexpected '" + args[0].text + "' after " + head.text);
    AccessorNode node;
    // With wantInstance false, a chain ending in `:Comp` reads as true or false.
    if (auto e = ResolveChain(head.text, node, false)) return e;
    out = NodeValue(node);
    return {};
}

ScriptError Accessor::Write(std::span<const ScriptToken> tokens, const Value& value) {
    if (tokens.empty()) return Err(K::Syntax, "missing accessor");
    const ScriptToken& head = tokens[0];
    if (head.kind != ScriptToken::Kind::Word)
        return Err(K::Syntax, "'" + head.text + "' is not an accessor");
    bool handled = false;
    if (auto e = WriteSpecial(head.text, tokens.subspan(1), value, handled)) return e;
    if (handled) return {};
    // Comes after WriteSpecial, so it catches words that can only be read, including those of
    // extensions. Without it they would be searched for as scene objects and reported as missing.
    if (IsSpecial(head.text)) return Err(K::Syntax, head.text + " cannot be written");
    if (tokens.size() > 1)
        return Err(K::Syntax, "unexpected '" + tokens[1].text + "' after " + head.text);
    AccessorNode node;
    if (auto e = ResolveChain(head.text, node, false)) return e;
    if (!node.set) return Err(K::Syntax, head.text + " cannot be written");
    // Setters report through text: an empty string means the write succeeded, anything else is the
    // reason it did not, and the accessor is put in front of it.
    std::string msg = node.set(value);
    if (!msg.empty()) return Err(K::Syntax, head.text + ": " + msg);
    return {};
}

} // namespace trainsim
