#pragma once
// Reflection glue for UIEvent fields (include in the .cpp that registers such a field).
// A UIEvent reads and writes as its list of bindings, each [target, "Method", argument?].
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <> struct ValueTraits<UIEvent> {
    static FieldType Type() {
        FieldType call{ValueKind::List};
        call.element = std::make_shared<FieldType>(); // any value: target, method, argument
        FieldType t{ValueKind::List};
        t.element = std::make_shared<FieldType>(call);
        return t;
    }
    static Value To(const UIEvent& e) { return e.ToValue(); }
    static bool From(const Value& v, UIEvent& out) { return UIEvent::FromValue(v, out.calls); }
};

} // namespace engine
