#pragma once
// A UI event (a button's click, a slider's change): the calls that content binds to it plus
// listeners added from code.
//
// A bound call names a target object, a method registered for calls by name and, optionally,
// a fixed argument. Without a fixed argument the event's own value is passed (a slider's new
// value, a toggle's state, a dropdown's index; nothing for a click). The method string is
// "Method" (every component of the target object that registered it, even on an inactive
// object, the way a direct call reaches it), "Comp.Method" (only that component type), or,
// for a target that is a component, that component alone. "SetActive" on a game object
// target activates or deactivates it. With no target, "Class::Method" calls a static method.
//
// In content a binding is a list [TARGET, "Method"] or [TARGET, "Method", ARGUMENT], e.g.
//   "onClick": [[{"ref": "GameManager"}, "PauseGame", true]]
// A call whose method cannot be found logs one error naming the owner, target and method and
// does nothing; nothing else fails.
#include "engine/core/Object.h"
#include "engine/core/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

/// One bound call of a UIEvent.
struct UICall {
    Ref<Object> target; ///< a GameObject or a component; empty for static calls
    std::string method;
    Value argument; ///< the fixed argument when `hasArgument`
    bool hasArgument = false;
    mutable bool reported = false; ///< an error about this call was logged once
};

/// Bound calls plus code listeners of one UI event (see the file comment).
class UIEvent {
  public:
    using Listener = std::function<void(const Value&)>;

    std::vector<UICall> calls;

    /// Adds a listener from code; returns an id for RemoveListener.
    int AddListener(Listener fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Runs every bound call, then every listener. `owner` names the control in messages.
    void Invoke(const Component* owner, const Value& eventValue = {}) const;

    /// Reads a binding list as content writes it; false (with `error` set) when malformed.
    static bool FromValue(const Value& v, std::vector<UICall>& out, std::string* error = nullptr);
    Value ToValue() const;

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    // Shared so that a listener removed while it runs stays alive until it returns.
    std::vector<std::shared_ptr<Entry>> listeners_;
    int nextId_ = 1;
};

} // namespace engine
