/*
 * Runs what is bound to a UI event and converts the bindings to and from content values. Invoke
 * goes through the bound calls first, each resolved by name through the type registry at the
 * moment it runs, and then through the listeners added from code. RunCall picks between a static
 * method, a single component, SetActive and all matching components of an object; a call that
 * cannot be resolved is reported once and the rest still run. FromValue and ToValue mirror each
 * other's list layout.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <span>

namespace engine {

int UIEvent::AddListener(Listener fn) {
    // Ids count up from 1 and are not reused, even after RemoveAllListeners, so an old id cannot
    // remove a newer listener.
    listeners_.push_back(std::make_shared<Entry>(Entry{nextId_, std::move(fn)}));
    return nextId_++;
}

void UIEvent::RemoveListener(int id) {
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i]->id == id) {
            listeners_.erase(listeners_.begin() + static_cast<long>(i));
            return;
        }
}

void UIEvent::RemoveAllListeners() {
    listeners_.clear();
}

namespace {

std::string OwnerName(const Component* owner) {
    return owner && owner->gameObject() ? "'" + owner->gameObject()->path() + "'" : "(code)";
}

void Report(const UICall& c, const Component* owner, const std::string& why) {
    if (c.reported) return;
    // The flag is mutable because Invoke is const; without it a broken binding on a slider would
    // log on every change.
    c.reported = true;
    Log::Error("UI event of " + OwnerName(owner) + ": call '" + c.method + "': " + why);
}

bool CallOn(Component* comp, std::string_view method, std::span<const Value> args) {
    const TypeInfo* t = TypeRegistry::TypeOf(comp);
    const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
    // False means only that nothing was found to call; the caller decides whether that is an
    // error, since other components may still match.
    if (!m) return false;
    m->invoke(comp, args);
    return true;
}

void RunCall(const UICall& c, const Component* owner, const Value& eventValue) {
    const Value& arg = c.hasArgument ? c.argument : eventValue;
    std::span<const Value> args;
    // A fixed argument of null counts as an argument: it hides the event's value, and the method
    // is called with no arguments at all.
    if (!arg.isNone()) args = std::span<const Value>(&arg, 1);

    if (!c.target.get()) {
        const size_t sep = c.method.find("::");
        if (sep == std::string::npos) return Report(c, owner, "the binding has no target object");
        // For "Audio::Mute" sep is 5, which gives the type "Audio" and, from position 7, the
        // method "Mute".
        const TypeInfo* t = TypeRegistry::Find(std::string_view(c.method).substr(0, sep));
        const MethodInfo* m =
            t ? t->FindMethod(std::string_view(c.method).substr(sep + 2)) : nullptr;
        if (!m || !m->isStatic)
            return Report(c, owner,
                          "no static method of that name is registered for calls by name");
        m->invoke(nullptr, args);
        return;
    }
    if (!c.target) return; // the target was destroyed: nothing to call, not an error

    Object* o = c.target.get();
    auto* go = dynamic_cast<GameObject*>(o);
    auto* comp = dynamic_cast<Component*>(o);
    std::string_view method = c.method;
    std::string_view typeName;
    // "Panel.Show" splits into the type "Panel" and the method "Show"; without a dot the type name
    // stays empty.
    if (size_t dot = method.find('.'); dot != std::string_view::npos) {
        typeName = method.substr(0, dot);
        method = method.substr(dot + 1);
    }
    if (comp && typeName.empty()) {
        if (!comp->alive() || CallOn(comp, method, args)) return;
        return Report(c, owner,
                      "the target component has no method of that name registered "
                      "for calls by name");
    }
    // Reached with a component target only when a type was named: the call then goes to the
    // components of that type on its game object, not just to the target.
    if (!go && comp) go = comp->gameObject();
    if (!go) return Report(c, owner, "the target is neither a game object nor a component");
    if (typeName.empty() && method == "SetActive") {
        double d = 0;
        arg.asNumber(d);
        go->SetActive(d != 0.0);
        return;
    }
    const TypeInfo* want = typeName.empty() ? nullptr : TypeRegistry::Find(typeName);
    if (!typeName.empty() && !want)
        return Report(c, owner, "unknown component type '" + std::string(typeName) + "'");
    bool called = false;
    // Index loop: a call may add components to the object.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* k = go->components()[i].get();
        if (!k->alive()) continue;
        if (want && !(want->isInstance && want->isInstance(k))) continue;
        // CallOn stands before the || so that it runs for every matching component; the other way
        // round, the first success would skip the rest.
        called = CallOn(k, method, args) || called;
    }
    if (!called)
        Report(c, owner,
               "no component on '" + go->path() +
                   "' has a method of that name registered for calls by name");
}

} // namespace

void UIEvent::Invoke(const Component* owner, const Value& eventValue) const {
    // Index loops with the size read each pass: a call may add or remove listeners.
    for (size_t i = 0; i < calls.size(); ++i)
        RunCall(calls[i], owner, eventValue);
    for (size_t i = 0; i < listeners_.size(); ++i) {
        std::shared_ptr<Entry> e = listeners_[i]; // the listener may remove itself
        e->fn(eventValue);
    }
}

bool UIEvent::FromValue(const Value& v, std::vector<UICall>& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        else
            Log::Error("UI event binding: " + why);
        return false;
    };
    if (v.isNone()) {
        out.clear();
        return true;
    }
    const ValueList* list = v.asList();
    if (!list) return fail("expected a list of bindings [target, \"Method\", argument]");
    // Bindings are collected in a local vector and moved to out at the end, so a malformed entry
    // leaves the caller's list as it was.
    std::vector<UICall> calls;
    calls.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = "binding " + std::to_string(i) + ": ";
        const ValueList* b = (*list)[i].asList();
        if (!b || b->size() < 2 || b->size() > 3)
            return fail(at + "expected [target, \"Method\"] or [target, \"Method\", argument]");
        UICall c;
        const Value& target = (*b)[0];
        if (target.kind() == ValueKind::Object)
            c.target = std::get<ObjectValue>(target.v).ref;
        else if (!target.isNone())
            return fail(at + "the target must be an object reference {\"ref\": \"Path\"} or null");
        const std::string* m = (*b)[1].asString();
        if (!m || m->empty()) return fail(at + "the method must be a non-empty string");
        c.method = *m;
        if (b->size() == 3) {
            c.argument = (*b)[2];
            c.hasArgument = true;
        }
        calls.push_back(std::move(c));
    }
    out = std::move(calls);
    return true;
}

Value UIEvent::ToValue() const {
    ValueList out;
    out.reserve(calls.size());
    for (const UICall& c : calls) {
        ValueList b;
        b.push_back(c.target.get() ? Value(ObjectValue{c.target}) : Value());
        b.push_back(c.method);
        // The third element is written only for a fixed argument, which keeps [target, "Method",
        // null] distinct from [target, "Method"] when read back.
        if (c.hasArgument) b.push_back(c.argument);
        out.push_back(Value(std::move(b)));
    }
    return Value(std::move(out));
}

} // namespace engine
