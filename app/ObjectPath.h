#pragma once
// Finds a game object by the path a scenario script writes: "Root/Child/Grandchild" from a root
// object, "//Name" at any depth (active objects first), "name#2" for the second object of that
// name, and quoted names for names with spaces ("Main Camera"/Lens). Every loaded scene is
// searched (the active one, then the one that keeps objects across loads), inactive objects
// included.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace trainsim {

class ObjectPath {
  public:
    struct Segment {
        std::string name;
        int index = 1; // 1-based: name#2 is the second of that name
    };
    bool anyDepth = false;
    std::vector<Segment> segments;

    /// Parses path text; false with `error` set when it is malformed.
    static bool Parse(std::string_view text, ObjectPath& out, std::string& error);
    /// The object at this path in the loaded scenes, or null.
    engine::GameObject* Find() const;
    /// Parses and finds; null with `error` set when malformed or not found.
    static engine::GameObject* Resolve(std::string_view text, std::string& error);
    /// The names from the root down to `go`, "Root/Child", with #N after a name that an earlier
    /// sibling (or root) also has. Names are not quoted.
    static std::string Of(const engine::GameObject* go);
};

} // namespace trainsim
