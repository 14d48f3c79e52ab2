#pragma once
// Reads and writes what a scenario accessor names: the runner's own values (`scene`, `frame`,
// `time.scale`, `prefs.int KEY`, `log.count "text"`, `objects Comp`, ...), object properties
// (`OBJ.position`), component fields through the reflection registry (`OBJ:Comp.field`), static
// fields (`Class::field`), and chains through references, elements and lengths
// (`.target.name`, `[2]`, `.length`). Accessors are resolved afresh at every use, so they follow
// objects that appear, move or are destroyed between frames.
#include "app/ScriptError.h"
#include "app/ScriptLexer.h"
#include "engine/core/Value.h"

#include <functional>
#include <span>
#include <string>

namespace engine {
class GameObject;
class Component;
} // namespace engine

namespace trainsim {

/// Where an accessor chain ends: a value, an object, or a registered instance (a component or
/// an asset), and how to write it back when it can be written.
struct AccessorNode {
    enum class Kind { Value, Object, Instance };
    Kind kind = Kind::Value;
    engine::Value value;                    // Value
    engine::GameObject* object = nullptr;   // Object; Instance: the component's object
    engine::Object* instance = nullptr;     // Instance
    engine::Component* component = nullptr; // Instance, when it is a component
    /// Writes a new value; empty when read-only. Returns an error message or "".
    std::function<std::string(const engine::Value&)> set;
};

class Accessor {
  public:
    /// Reads the accessor written as `tokens` (its word and any arguments).
    static ScriptError Read(std::span<const ScriptToken> tokens, engine::Value& out);
    /// Writes `value` to the accessor.
    static ScriptError Write(std::span<const ScriptToken> tokens, const engine::Value& value);
    /// Resolves an object path, or an accessor chain ending at an object or component, as
    /// `send`, `press` and `touch ... at` need it.
    static ScriptError Resolve(std::string_view text, AccessorNode& out);
    /// The value a token stands for (numbers, strings, vectors, true/false, null, @OBJ; a bare
    /// word reads as a string).
    static ScriptError TokenValue(const ScriptToken& t, engine::Value& out);
    /// The screen position of an object in fractions of the screen [x, y] (null when no camera
    /// renders the screen).
    static engine::Value ScreenFraction(engine::GameObject* go);
    /// True for a first word the runner answers itself (`scene`, `prefs.int`, ...) or that a
    /// module registered.
    static bool IsSpecial(std::string_view word);
};

} // namespace trainsim
