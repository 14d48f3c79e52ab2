#pragma once
// JSON text of scenario values and objects, as `dump` prints them: one line each. Numbers,
// strings, booleans and null as themselves; vectors, colours and lists as arrays; references
// as the referenced object's path (null when destroyed).
#include <string>

namespace engine {
struct Value;
class GameObject;
} // namespace engine

namespace trainsim {

class ValueJson {
  public:
    static std::string Of(const engine::Value& v);
    /// An object with its properties, children's names and every component's registered
    /// fields: {"name":..,"path":..,"active":..,"components":{"Type":{field:value}}}.
    static std::string Object(engine::GameObject* go);
};

} // namespace trainsim
