// Scene and prefab files. Format:
//
//   {"objects": [ OBJECT, ... ]}
//   OBJECT  = {"name", "tag", "layer", "active", "position", "euler", "scale",
//              "components": [{"type", "enabled", "fields": {NAME: VALUE}}], "children": [...]}
//           | {"prefab": "prefabs/X.prefab.json", "name", "active", "position", "euler", "scale",
//              "set": [{"path": "Child/Grandchild", "type", "field", "value"}],
//              "components": [...], "children": [...]}
//   VALUE   = number | bool | string | [numbers] | {"ref": "Root/Child"} | null | [VALUE...]
//
// Objects are built first and fields written second, so a reference may name an object that
// comes later in the file. A reference names an object of the same file (a prefab's own
// references stay inside the prefab). Asset references are content-relative strings.
#include "engine/core/Asset.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/World.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <thread>

namespace engine {

using json = nlohmann::json;

namespace {

/// The objects a reference path can start from: the roots of one file.
struct Scope {
    // Names as built: a prefab root renamed by its instance keeps its own name inside the prefab.
    std::vector<std::pair<std::string, GameObject*>> roots;
};

// One field write put off until the objects exist. It holds raw pointers into the JSON document,
// the scopes and the labels, so those must outlive the call to ApplyPending.
struct PendingField {
    Component* comp;
    const FieldInfo* field;
    const json* value;
    Scope* scope;
    const std::string* where; // "object 'X': component 'Y'", kept by the builder
};

// Builds one top-level file into a scene in two passes: BuildObject and its helpers create objects
// and queue field values, then ApplyPending converts and writes them. Its state is not reset
// between files, so use a fresh Builder for each. After a failure the scene holds half-built
// objects, which the caller must discard.
struct Builder {
    std::string file; // label for messages (the top-level file)
    std::string error;
    // Held through pointers because each PendingField keeps a raw Scope pointer, and this vector
    // grows whenever a nested prefab opens a new scope.
    std::vector<std::unique_ptr<Scope>> scopes;
    // Queue order is write order: when two entries name the same field of the same component, the
    // later one wins.
    std::vector<PendingField> pending;
    // What pending fields are named by in messages; a deque keeps the strings where they are.
    std::deque<std::string> labels;
    // Parsed prefab files by path, so a prefab used many times is parsed once. Pending fields
    // point into these documents; entries must stay until ApplyPending has finished.
    std::map<std::string, std::unique_ptr<json>> prefabCache;
    int prefabDepth = 0;
    // Objects open inside each other (prefab instances included). The JSON nesting limit
    // bounds it per file; this bounds it across nested prefabs and generated scenes too.
    int objectDepth = 0;
    // With 256 objects already open, the next one is refused. A prefab instance uses two levels,
    // one for its own entry and one for the prefab's root object.
    static constexpr int kObjectDepthLimit = 256;

    // Keeps the first message, as that is the one nearest the cause, and returns false so that
    // callers can write return Fail(...). Later calls leave the message as it is.
    bool Fail(const std::string& msg) {
        if (error.empty()) error = file + ": " + msg;
        return false;
    }

    // The array length must match n exactly. When a later element is bad, the earlier ones have
    // already been written to out, so callers must not use out after false.
    static bool ReadVector(const json& v, float* out, size_t n) {
        if (!v.is_array() || v.size() != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (!JsonReader::Float(v[i], out[i])) return false;
        return true;
    }

    // Keys that are absent leave the current pose alone. This lets a prefab instance that gives
    // just a position keep the euler and scale set by the prefab file.
    bool ApplyPose(GameObject* go, const json& o, const std::string& path) {
        float f[3];
        if (o.contains("position")) {
            if (!ReadVector(o["position"], f, 3))
                return Fail(Where(path) + ": field 'position': expected [x,y,z]");
            go->transform()->setLocalPosition({f[0], f[1], f[2]});
        }
        if (o.contains("euler")) {
            if (!ReadVector(o["euler"], f, 3))
                return Fail(Where(path) + ": field 'euler': expected [x,y,z] in degrees");
            go->transform()->setLocalEulerAngles({f[0], f[1], f[2]});
        }
        if (o.contains("scale")) {
            if (!ReadVector(o["scale"], f, 3))
                return Fail(Where(path) + ": field 'scale': expected [x,y,z]");
            go->transform()->setLocalScale({f[0], f[1], f[2]});
        }
        return true;
    }

    // Used for plain objects and a second time for prefab instances, where the instance's keys
    // overwrite what the prefab's own entry set. These values are written at once, not queued,
    // since none of them can refer to another object.
    bool ApplyHeader(GameObject* go, const json& o, const std::string& path) {
        if (o.contains("tag")) {
            if (!o["tag"].is_string())
                return Fail(Where(path) + ": field 'tag': expected a string");
            go->tag = o["tag"].get<std::string>();
        }
        if (o.contains("layer")) {
            // Starts outside the accepted range, so a value that was not read cannot pass for a
            // layer.
            int layer = -1;
            if (!JsonReader::Int(o["layer"], layer) || layer < 0 || layer > 31)
                return Fail(Where(path) + ": field 'layer': expected an integer 0..31");
            go->layer = layer;
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean())
                return Fail(Where(path) + ": field 'active': expected true or false");
            go->SetActive(o["active"].get<bool>());
        }
        return ApplyPose(go, o, path);
    }

    // Creates the listed components in file order and queues their fields with the given scope.
    // For a prefab instance this runs on the finished prefab root with the outer file's scope, so
    // the entries go through AddComponent again; changing a component the prefab already has is
    // the job of 'set'.
    bool BuildComponents(GameObject* go, const json& o, Scope* scope, const std::string& path) {
        if (!o.contains("components")) return true;
        const json& comps = o["components"];
        if (!comps.is_array()) return Fail(Where(path) + ": field 'components': expected an array");
        for (const json& c : comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return Fail(Where(path) + ": a component needs a string field 'type'");
            // Refers to the string inside the document without copying it, which holds because the
            // document outlives the build.
            const std::string& typeName = c["type"].get_ref<const std::string&>();
            const TypeInfo* t = TypeRegistry::Find(typeName);
            // Made only for a message or for fields set later: most components need neither.
            const auto cw = [&] { return Where(path) + ": component '" + typeName + "'"; };
            if (!t || !t->isComponent)
                return Fail(cw() + ": unknown component type (not registered)");
            Component* comp = nullptr;
            // An object already has its transform, so an entry of this type sets fields on the
            // existing one instead of adding a second.
            if (typeName == "Transform")
                comp = go->transform();
            else {
                // A type without a create function is registered but cannot be made, so it is
                // refused before AddComponent sees it.
                if (!t->create) return Fail(cw() + ": the type is abstract and cannot be added");
                comp = go->AddComponent(*t);
            }
            if (!comp) return Fail(cw() + ": could not be added");
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean())
                    return Fail(cw() + ": field 'enabled': expected true or false");
                if (auto* b = dynamic_cast<Behaviour*>(comp))
                    b->setEnabled(c["enabled"].get<bool>());
            }
            if (c.contains("fields")) {
                const json& fields = c["fields"];
                if (!fields.is_object()) return Fail(cw() + ": 'fields' must be an object");
                const std::string* label = nullptr;
                // The field name is checked now, while its value is converted later. A misspelt
                // name therefore fails during the build, before any field has been written.
                for (auto it = fields.begin(); it != fields.end(); ++it) {
                    const FieldInfo* f = t->FindField(it.key());
                    if (!f || f->isStatic || !f->set)
                        return Fail(cw() + ": field '" + it.key() + "': no such settable field");
                    // The label is made for the component's first field and shared by the rest.
                    // The deque does not move its elements when it grows at the end, so the
                    // pointer stays good.
                    if (!label) label = &labels.emplace_back(cw());
                    pending.push_back({comp, f, &it.value(), scope, label});
                }
            }
        }
        return true;
    }

    static std::string Join(const std::string& parentPath, const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    }
    static std::string Where(const std::string& path) { return "object '" + path + "'"; }

    /// `parentPath` is the path of names of the parent, for messages.
    GameObject* BuildObject(const json& o, Scene& scene, Transform* parent, Scope* scope,
                            const std::string& parentPath) {
        // A lambda, so the prefix is put together just when a message needs it. It names the
        // parent, because the entry's own name may be missing or unreadable at this point.
        const auto pre = [&] {
            return parentPath.empty() ? std::string() : Where(parentPath) + ": ";
        };
        if (!o.is_object()) {
            Fail(pre() + "an object entry must be a JSON object");
            return nullptr;
        }
        // Checked before the guard raises the count, so the refused object is not counted.
        if (objectDepth >= kObjectDepthLimit) {
            Fail(pre() + "field 'children': objects nest deeper than " +
                 std::to_string(kObjectDepthLimit) + " levels; flatten the hierarchy");
            return nullptr;
        }
        // Lowers the count on each of the returns below, failures included, so that siblings start
        // from the same depth.
        struct DepthGuard {
            int& d;
            explicit DepthGuard(int& depth) : d(++depth) {}
            ~DepthGuard() { --d; }
        } guard(objectDepth);
        // The guard stays open during this call, so objects inside the prefab count on top of the
        // instance that holds them.
        if (o.contains("prefab")) return BuildPrefabInstance(o, scene, parent, scope, parentPath);
        if (!o.contains("name") || !o["name"].is_string()) {
            Fail(pre() + "an object needs a string field 'name'");
            return nullptr;
        }
        const std::string& name = o["name"].get_ref<const std::string&>();
        const std::string path = Join(parentPath, name);
        GameObject* go = GameObject::Create(name, &scene);
        // Parented before the header is applied, since the pose in the file is local to the parent
        // and is written through the local setters.
        if (parent) go->transform()->SetParent(parent, false);
        // A failure from here on leaves the object in the scene. Nothing is undone locally; the
        // callers of BuildFile discard the whole scene.
        if (!ApplyHeader(go, o, path)) return nullptr;
        if (!BuildComponents(go, o, scope, path)) return nullptr;
        if (!BuildChildren(go, o, scene, scope, path)) return nullptr;
        return go;
    }

    // Calls BuildObject for each entry, in file order, and stops at the first failure. FindBelow
    // takes the first child with a matching name, so with duplicate names the order can decide
    // what a path refers to.
    bool BuildChildren(GameObject* go, const json& o, Scene& scene, Scope* scope,
                       const std::string& path) {
        if (!o.contains("children")) return true;
        if (!o["children"].is_array())
            return Fail(Where(path) + ": field 'children': expected an array");
        for (const json& c : o["children"])
            if (!BuildObject(c, scene, go->transform(), scope, path)) return false;
        return true;
    }

    /// A prefab file read and parsed ahead (SceneManager::PrepareScene); one that is not a
    /// prefab is left out, so its load reports it as before.
    void UseParsedPrefab(const std::string& path, json&& j) {
        if (j.is_object() && j.contains("objects") && j["objects"].is_array() &&
            j["objects"].size() == 1)
            prefabCache[path] = std::make_unique<json>(std::move(j));
    }

    // Returns the cached document, or reads, checks and caches it. The pointer belongs to
    // prefabCache and stays valid as the map grows. A failed file is not cached, and its message
    // begins with where, the object that asked for it.
    const json* LoadPrefabJson(const std::string& path, const std::string& where) {
        auto it = prefabCache.find(path);
        if (it != prefabCache.end()) return it->second.get();
        std::string text;
        if (!Paths::ReadFile(Paths::ContentFile(path), text)) {
            Fail(where + ": prefab '" + path + "' not found under the content folder");
            return nullptr;
        }
        auto j = std::make_unique<json>();
        std::string why;
        if (!JsonReader::Parse(text, path, *j, why)) {
            Fail(where + ": prefab " + why);
            return nullptr;
        }
        // Exactly one root is required because an instance stands for a single object that gets
        // the name, pose and parent given by the outer file.
        if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array() ||
            (*j)["objects"].size() != 1) {
            Fail(where + ": prefab '" + path + "' must hold exactly one root in \"objects\"");
            return nullptr;
        }
        // Taken before the move, which leaves j empty.
        const json* p = j.get();
        prefabCache[path] = std::move(j);
        return p;
    }

    // Builds the prefab's root as if it were its own file, then lays the instance's changes over
    // it in this order: name, header, added components, added children, overrides. Overrides come
    // last so that their paths can also reach children which the instance itself added.
    GameObject* BuildPrefabInstance(const json& o, Scene& scene, Transform* parent, Scope* scope,
                                    const std::string& parentPath) {
        const std::string pre = parentPath.empty() ? std::string() : Where(parentPath) + ": ";
        if (!o["prefab"].is_string()) {
            Fail(pre + "field 'prefab': expected a content-relative path");
            return nullptr;
        }
        const std::string prefabPath = o["prefab"].get<std::string>();
        // Serves messages only, so a missing or wrongly typed name falls back to the prefab's path
        // here; the type is checked further down, once the root exists.
        const std::string shownName =
            o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : prefabPath;
        const std::string path = Join(parentPath, shownName);
        const std::string where = Where(path);
        // Stops a prefab that contains itself, which would otherwise recurse until the object
        // limit. The count is the number of prefabs already open, so 17 may be nested and the 18th
        // is refused.
        if (prefabDepth > 16) {
            Fail(where + ": prefab '" + prefabPath +
                 "' nests too deeply (does it contain itself?)");
            return nullptr;
        }
        // Comes before LoadPrefabJson, so a path that fails the check never reaches the file
        // system.
        if (std::string why; !Paths::CheckRelative(prefabPath, why)) {
            Fail(where + ": field 'prefab': " + why);
            return nullptr;
        }
        const json* pj = LoadPrefabJson(prefabPath, where);
        if (!pj) return nullptr;
        // The prefab's own references resolve among its own objects.
        scopes.push_back(std::make_unique<Scope>());
        Scope* inner = scopes.back().get();
        const std::string savedFile = file;
        // Messages raised inside the prefab carry its path instead of the outer file's. The empty
        // parent path passed below likewise makes object paths start at the prefab's own root.
        file = prefabPath;
        ++prefabDepth;
        GameObject* root = BuildObject((*pj)["objects"][0], scene, parent, inner, "");
        // The depth and the file label are put back before the result is tested, so the failure
        // branch below already sees the outer file's name.
        --prefabDepth;
        file = savedFile;
        // The message is rewritten directly, because Fail would keep the old one. Nested prefabs
        // add a prefix at each level, giving for example "outer: object 'A': inner: object 'B':
        // ...".
        if (!root) {
            // Errors inside the prefab name the prefab; say where it was used.
            error = file + ": " + where + ": " + error;
            return nullptr;
        }
        // Must come before the renaming below. If a prefab's root is Door and the instance calls
        // it FrontDoor, references inside the prefab still start with Door, while a top-level
        // instance is entered in the outer scope as FrontDoor.
        inner->roots.emplace_back(root->name, root);
        if (o.contains("name")) {
            if (!o["name"].is_string()) {
                Fail(where + ": field 'name': expected a string");
                return nullptr;
            }
            root->name = o["name"].get<std::string>();
        }
        // From here on the outer scope is passed, so references written in the instance's own
        // entries look among the outer file's objects, not the prefab's.
        if (!ApplyHeader(root, o, path)) return nullptr;
        if (!BuildComponents(root, o, scope, path)) return nullptr;
        if (!BuildChildren(root, o, scene, scope, path)) return nullptr;
        if (o.contains("set")) {
            if (!o["set"].is_array()) {
                Fail(where + ": field 'set': expected an array of overrides");
                return nullptr;
            }
            // Overrides are queued after the prefab's own fields, and ApplyPending keeps that
            // order. If the prefab sets a field to 3 and the override says 5, both are written and
            // the field ends at 5.
            for (const json& s : o["set"]) {
                if (!s.is_object() || !s.contains("type") || !s["type"].is_string() ||
                    !s.contains("field") || !s["field"].is_string() || !s.contains("value")) {
                    Fail(where +
                         ": an override needs 'type', 'field' and 'value' (and optional 'path')");
                    return nullptr;
                }
                std::string sub =
                    s.contains("path") && s["path"].is_string() ? s["path"].get<std::string>() : "";
                // An empty path means the prefab's root. Other paths start below it and leave out
                // its name: "Arm/Hand", not "Root/Arm/Hand".
                GameObject* target = sub.empty() ? root : FindBelow(root, sub);
                const std::string ow = where + ": override '" + sub + "'";
                if (!target) {
                    Fail(ow + ": no object at that path inside the prefab");
                    return nullptr;
                }
                const std::string typeName = s["type"].get<std::string>();
                const TypeInfo* t = TypeRegistry::Find(typeName);
                if (!t) {
                    Fail(ow + ": component '" + typeName + "': unknown component type");
                    return nullptr;
                }
                Component* comp = target->GetComponent(*t);
                if (!comp) {
                    Fail(ow + ": component '" + typeName + "': the object has no such component");
                    return nullptr;
                }
                const std::string field = s["field"].get<std::string>();
                // The enabled state is set through Behaviour at once and does not go through the
                // field table. A value that is not a boolean goes on to the ordinary field lookup.
                if (field == "enabled" && s["value"].is_boolean()) {
                    if (auto* b = dynamic_cast<Behaviour*>(comp))
                        b->setEnabled(s["value"].get<bool>());
                    continue;
                }
                const FieldInfo* f = t->FindField(field);
                if (!f || f->isStatic || !f->set) {
                    Fail(ow + ": component '" + typeName + "': field '" + field +
                         "': no such settable field");
                    return nullptr;
                }
                // Overrides resolve references in the file that uses the prefab.
                pending.push_back({comp, f, &s["value"], scope,
                                   &labels.emplace_back(ow + ": component '" + typeName + "'")});
            }
        }
        return root;
    }

    // Walks down one name at a time and returns null as soon as a name is not found. An empty path
    // returns the starting object. Among children of the same name the first is taken, with no
    // return to try the others.
    static GameObject* FindBelow(GameObject* from, std::string_view path) {
        GameObject* cur = from;
        while (cur && !path.empty()) {
            // For "Arm/Hand" the first pass looks for Arm and leaves "Hand"; the second finds no
            // slash, so the segment is the whole rest, and the path becomes empty and ends the
            // loop.
            size_t slash = path.find('/');
            std::string_view seg = path.substr(0, slash);
            GameObject* next = nullptr;
            for (Transform* c : cur->transform()->children())
                if (c->gameObject()->name == seg) {
                    next = c->gameObject();
                    break;
                }
            cur = next;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return cur;
    }

    // The first segment is compared with the names stored in the scope, not with the objects'
    // current names, and the rest is left to FindBelow. The first root that matches decides the
    // result. Roots are entered only after they are built, so this must not run before the build
    // pass is over.
    static GameObject* Resolve(const Scope& scope, std::string_view path) {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (const auto& [name, r] : scope.roots)
            if (name == first)
                return slash == std::string_view::npos ? r : FindBelow(r, path.substr(slash + 1));
        return nullptr;
    }

    // Turns a JSON value into the kind the field declares. On success out is set; on failure why
    // gets the reason without the field's name, which ApplyPending adds. Lists and untyped values
    // call back into it for their parts.
    bool Convert(const json& j, const FieldType& t, Value& out, const Scope& scope,
                 std::string& why) {
        // Null gives an empty value for any kind of field. Whether the field accepts that is left
        // to its setter, whose refusal ApplyPending reports.
        if (j.is_null()) {
            out = Value();
            return true;
        }
        switch (t.kind) {
        case ValueKind::Bool:
            if (j.is_boolean()) {
                out = j.get<bool>();
                return true;
            }
            // Numbers are accepted as flags: 0 is false and anything else, such as 0.5, is true.
            if (j.is_number()) {
                out = j.get<double>() != 0.0;
                return true;
            }
            why = "expected true or false";
            return false;
        case ValueKind::Int:
            // Tried before booleans, which are then accepted as 1 and 0. Enumerations take this
            // path too and are written as integer codes, not by name.
            if (int i = 0; JsonReader::Int(j, i)) {
                out = i;
                return true;
            }
            if (j.is_boolean()) {
                out = j.get<bool>() ? 1 : 0;
                return true;
            }
            why = t.isEnum ? "expected an enumeration's integer code"
                           : "expected an integer (whole, within -2147483648..2147483647)";
            return false;
        case ValueKind::Float:
            if (float f = 0; JsonReader::Float(j, f)) {
                out = f;
                return true;
            }
            why = "expected a number within the range of a float (about 3.4e38)";
            return false;
        case ValueKind::String:
            if (j.is_string()) {
                out = j.get<std::string>();
                return true;
            }
            why = "expected a string";
            return false;
        case ValueKind::Vector2:
        case ValueKind::Vector3:
        case ValueKind::Vector4:
        case ValueKind::Color:
        case ValueKind::Quaternion:
            return ConvertVector(j, t, out, why);
        case ValueKind::Object:
            return ConvertObject(j, t, out, scope, why);
        case ValueKind::List:
            return ConvertList(j, t, out, scope, why);
        case ValueKind::None:
            return ConvertUntyped(j, out, scope, why);
        default:
            why = "this field type cannot be set from content";
            return false;
        }
    }

    /// Vectors, colours and rotations: arrays of numbers.
    static bool ConvertVector(const json& j, const FieldType& t, Value& out, std::string& why) {
        switch (t.kind) {
        case ValueKind::Vector2: {
            float f[2];
            if (ReadVector(j, f, 2)) {
                out = Vector2{f[0], f[1]};
                return true;
            }
            why = "expected [x,y]";
            return false;
        }
        case ValueKind::Vector3: {
            float f[3];
            if (ReadVector(j, f, 3)) {
                out = Vector3{f[0], f[1], f[2]};
                return true;
            }
            why = "expected [x,y,z]";
            return false;
        }
        case ValueKind::Vector4: {
            float f[4];
            if (ReadVector(j, f, 4)) {
                out = Vector4{f[0], f[1], f[2], f[3]};
                return true;
            }
            why = "expected [x,y,z,w]";
            return false;
        }
        // The array's length picks the form: [1, 0.5, 0] gets alpha 1, while [1, 0.5, 0, 0.2]
        // keeps its own 0.2. Alpha is taken from the array's size because the failed first read
        // says nothing about f[3].
        case ValueKind::Color: {
            float f[4] = {0, 0, 0, 1};
            if (ReadVector(j, f, 4) || ReadVector(j, f, 3)) {
                out = Color{f[0], f[1], f[2], j.size() == 4 ? f[3] : 1.0f};
                return true;
            }
            why = "expected [r,g,b] or [r,g,b,a] with components 0..1";
            return false;
        }
        // Four numbers are taken as the quaternion's components as they stand; three are taken as
        // Euler angles and converted.
        case ValueKind::Quaternion: {
            float f[4];
            if (ReadVector(j, f, 4)) {
                out = Quaternion{f[0], f[1], f[2], f[3]};
                return true;
            }
            if (ReadVector(j, f, 3)) {
                out = Quaternion::Euler(f[0], f[1], f[2]);
                return true;
            }
            why = "expected Euler angles [x,y,z] or a quaternion [x,y,z,w]";
            return false;
        }
        default:
            why = "this field type cannot be set from content";
            return false;
        }
    }

    /// A reference {"ref": "Root/Child"} to an object of this file, or an asset by name.
    bool ConvertObject(const json& j, const FieldType& t, Value& out, const Scope& scope,
                       std::string& why) {
        if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
            const std::string path = j["ref"].get<std::string>();
            GameObject* go = Resolve(scope, path);
            if (!go) {
                why = "reference '" + path + "' names no object of this file";
                return false;
            }
            // The reference names a game object, but the field may want one of its components, so
            // the object is adapted to the field's type. Null means that the object has nothing of
            // that type.
            Object* adapted = AdaptObject(go, t.objectType);
            if (!adapted) {
                const TypeInfo* want = TypeRegistry::Find(t.objectType);
                why = "object '" + path + "' has no " +
                      (want ? want->name : std::string("component of the needed type"));
                return false;
            }
            out = ObjectValue{Ref<Object>(adapted)};
            return true;
        }
        // A plain string in an object field is an asset name, never an object path; objects need
        // the "ref" form. The path is checked before the asset is loaded.
        if (j.is_string()) {
            const std::string name = j.get<std::string>();
            if (std::string reason; !Paths::CheckRelative(name, reason)) {
                why = "asset " + reason;
                return false;
            }
            std::shared_ptr<Asset> a = Assets::Load(t.objectType, name);
            if (!a) {
                why = "asset '" + name + "' was not found under the content folder";
                return false;
            }
            out = ObjectValue{Ref<Object>(std::static_pointer_cast<Object>(a))};
            return true;
        }
        why = "expected {\"ref\": \"Root/Child\"} or an asset name";
        return false;
    }

    // Converts each element to the list's element type and fails as a whole on the first bad one.
    // The index is put in front of the reason, so nested lists read like "element 2: element 0:
    // expected a string".
    bool ConvertList(const json& j, const FieldType& t, Value& out, const Scope& scope,
                     std::string& why) {
        if (!j.is_array()) {
            why = "expected an array";
            return false;
        }
        ValueList list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            Value e;
            if (!Convert(j[i], *t.element, e, scope, why)) {
                why = "element " + std::to_string(i) + ": " + why;
                return false;
            }
            list.push_back(std::move(e));
        }
        out = Value(std::move(list));
        return true;
    }

    /// A field of no fixed type (a UI binding's argument): the JSON value's own kind.
    bool ConvertUntyped(const json& j, Value& out, const Scope& scope, std::string& why) {
        // An untyped JSON object can only be a reference, and with no declared type to adapt to,
        // it is resolved to the GameObject itself.
        static const FieldType kObject = [] {
            FieldType f{ValueKind::Object};
            f.objectType = typeid(GameObject);
            return f;
        }();
        static const FieldType kAny{};
        if (j.is_boolean()) {
            out = j.get<bool>();
            return true;
        }
        // The JSON spelling decides the type: 5 becomes an integer and 5.0 a float. An integer too
        // large for int, such as 3000000000, falls through to the float case below.
        if (int i = 0; j.is_number_integer() && JsonReader::Int(j, i)) {
            out = i;
            return true;
        }
        if (float f = 0; JsonReader::Float(j, f)) {
            out = f;
            return true;
        }
        if (j.is_number()) {
            why = "the number is out of range";
            return false;
        }
        // Text stays text here. Unlike in ConvertObject, no asset is loaded, because nothing says
        // that one is wanted.
        if (j.is_string()) {
            out = j.get<std::string>();
            return true;
        }
        if (j.is_object()) return Convert(j, kObject, out, scope, why);
        if (j.is_array()) {
            // Two to four numbers become a vector: [1, 2, 3] is a Vector3. [1], five numbers, an
            // empty array or a mix such as [1, "a"] becomes a list. Four numbers always give a
            // Vector4, never a colour or a rotation.
            bool numbers = j.size() >= 2 && j.size() <= 4;
            for (const json& e : j)
                numbers = numbers && e.is_number();
            if (numbers) {
                FieldType vt{j.size() == 2   ? ValueKind::Vector2
                             : j.size() == 3 ? ValueKind::Vector3
                                             : ValueKind::Vector4};
                return Convert(j, vt, out, scope, why);
            }
            FieldType lt{ValueKind::List};
            lt.element = std::make_shared<FieldType>(kAny);
            return Convert(j, lt, out, scope, why);
        }
        why = "unsupported value";
        return false;
    }

    // The second pass, run when all objects and scopes are complete, so references may point
    // forwards. It stops at the first failure and leaves the fields already written as they are.
    bool ApplyPending() {
        for (const PendingField& p : pending) {
            Value v;
            std::string why;
            const auto w = [&] { return *p.where + ": field '" + p.field->name + "'"; };
            if (!Convert(*p.value, p.field->type, v, *p.scope, why)) return Fail(w() + ": " + why);
            // The setter has the last word: a value that converted well, or a null, may still be
            // refused by the field.
            if (!p.field->set(p.comp, v))
                return Fail(w() + ": value " + p.value->dump() + " does not fit a " +
                            p.field->type.describe());
        }
        return true;
    }

    // Runs both passes for one document. The document must outlive the call, since pending fields
    // point into it. rootsOut may be null and is filled only on success, in file order.
    bool BuildFile(Scene& scene, const json& doc, std::vector<GameObject*>* rootsOut) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            return Fail("expected a JSON object with an array \"objects\"");
        scopes.push_back(std::make_unique<Scope>());
        Scope* top = scopes.back().get();
        for (const json& o : doc["objects"]) {
            GameObject* go = BuildObject(o, scene, nullptr, top, "");
            if (!go) return false;
            // The name is read after the build, so a prefab instance is listed under the name this
            // file gave it.
            top->roots.emplace_back(go->name, go);
        }
        // Runs once for the whole file, nested prefabs included, because BuildPrefabInstance only
        // adds to the same queue.
        if (!ApplyPending()) return false;
        if (rootsOut)
            for (const auto& entry : top->roots)
                rootsOut->push_back(entry.second);
        return true;
    }
};

/// Takes a generated scene's document apart on a thread of its own once its objects are built:
/// a level's holds hundreds of thousands of values, milliseconds of the load's main thread to
/// free. Nothing else refers to it. One at a time: the next waits for the one before, and the
/// last is waited for when the program ends.
void FreeAside(json&& doc) {
    // A std::thread destroyed while still joinable ends the program through std::terminate, so the
    // destructor joins it at exit.
    struct Freer {
        std::thread thread;
        ~Freer() {
            if (thread.joinable()) thread.join();
        }
    };
    static Freer freer;
    // Assigning to a joinable thread would also terminate the program, hence the join first. The
    // static thread has no lock around it, so calls must not overlap.
    if (freer.thread.joinable()) freer.thread.join();
    // The document moves into the lambda, which is mutable so that the swap can hand the contents
    // to a temporary, freed on the new thread.
    freer.thread = std::thread([d = std::move(doc)]() mutable { json().swap(d); });
}

// Destroys everything in the scene, not just what a failed load added, so a scene passed to the
// loader should hold nothing worth keeping. The roots go first, each with DestroyNow, and
// DestroyAllIn then takes what is left.
void Discard(Scene& scene) {
    auto& w = World::Get();
    // Works on a copy of the list, so roots leaving the scene during the loop cannot disturb it.
    std::vector<GameObject*> roots = scene.GetRootGameObjects();
    for (GameObject* r : roots)
        w.DestroyNow(r);
    w.DestroyAllIn(&scene);
}

// Builds a parsed document and empties the scene again if that fails. Documents in parsedPrefabs
// are moved into the builder's cache, so the caller's map is used up. The builder ends with this
// call, and with it the pointers into doc.
bool BuildDocumentInto(Scene& scene, const json& doc, const std::string& fileLabel,
                       std::string& error, std::map<std::string, json>* parsedPrefabs = nullptr) {
    Builder b;
    b.file = fileLabel;
    if (parsedPrefabs)
        for (auto& [path, j] : *parsedPrefabs)
            b.UseParsedPrefab(path, std::move(j));
    if (!b.BuildFile(scene, doc, nullptr)) {
        error = b.error;
        Discard(scene);
        return false;
    }
    return true;
}

} // namespace

// A parse failure returns before the scene is touched; a build failure empties it.
bool SceneLoader::LoadTextInto(Scene& scene, const std::string& text, const std::string& fileLabel,
                               std::string& error, int depthLimit) {
    json doc;
    if (!JsonReader::Parse(text, fileLabel, doc, error, depthLimit)) return false;
    return BuildDocumentInto(scene, doc, fileLabel, error);
}

// Tries the sources in a fixed order: a document prepared ahead, a source that yields a document,
// a source that yields text, and last the file in the content folder. The first that applies
// decides, and its failure is reported without trying the next.
bool SceneLoader::LoadInto(Scene& scene, const std::string& rel, std::string& error) {
    std::string text;
    if (std::string why; !Paths::CheckRelative(rel, why)) {
        error = "scene file " + why;
        return false;
    }
    // Cleared first, so a load that finds no prepared document does not show the time of an
    // earlier one.
    World::Get().preparedMs = 0;
    std::map<std::string, json> prefabs;
    if (json doc; SceneManager::TakePreparedDocument(rel, doc, World::Get().preparedMs, prefabs)) {
        const bool built = BuildDocumentInto(scene, doc, rel, error, &prefabs);
        // Done on success and failure alike. The builder is gone by now, so nothing points into
        // the document any longer.
        FreeAside(std::move(doc));
        return built;
    }
    if (const SceneManager::SceneDocumentSource* src = SceneManager::FindSceneDocumentSource(rel)) {
        json doc;
        std::string err;
        if (!(*src)(rel, doc, err)) {
            error = rel + ": " + err;
            return false;
        }
        const bool built = BuildDocumentInto(scene, doc, rel, error);
        FreeAside(std::move(doc));
        return built;
    }
    if (const SceneManager::SceneSource* src = SceneManager::FindSceneSource(rel)) {
        std::string err;
        if (!(*src)(rel, text, err)) {
            error = rel + ": " + err;
            return false;
        }
        // A scene source checked the nesting of its own inputs and wraps them in a few levels.
        return LoadTextInto(scene, text, rel, error, 2 * JsonReader::kDepthLimit);
    } else if (!Paths::ReadFile(Paths::ContentFile(rel), text)) {
        error = rel + ": file not found under the content folder " + Paths::content();
        return false;
    }
    return LoadTextInto(scene, text, rel, error);
}

// Unlike the scene loads, this logs its errors and returns null. The prefab is parsed anew on each
// call, since the builder's cache lasts for one build only.
GameObject* SceneLoader::InstantiatePrefab(const std::string& rel) {
    std::string text;
    if (std::string why; !Paths::CheckRelative(rel, why)) {
        Log::Error("prefab " + why);
        return nullptr;
    }
    if (!Paths::ReadFile(Paths::ContentFile(rel), text)) {
        Log::Error(rel + ": prefab not found under the content folder " + Paths::content());
        return nullptr;
    }
    json doc;
    std::string why;
    if (!JsonReader::Parse(text, rel, doc, why)) {
        Log::Error(why);
        return nullptr;
    }
    // Built apart, then moved in, so no hook runs before every field is set.
    Scene staging;
    staging.name = "prefab staging";
    Builder b;
    b.file = rel;
    std::vector<GameObject*> roots;
    // BuildFile accepts any number of roots, so the count is checked here. With none or several,
    // the build itself succeeds and b.error stays empty, which is how the message below tells the
    // two cases apart.
    if (!b.BuildFile(staging, doc, &roots) || roots.size() != 1) {
        Log::Error(b.error.empty() ? rel + ": a prefab must hold exactly one root object"
                                   : b.error);
        Discard(staging);
        return nullptr;
    }
    auto& w = World::Get();
    Scene* target = w.EnsureActiveScene();
    GameObject* root = roots[0];
    // The staging scene is a local that owns its objects and ends with this function, so the root
    // has to change owner before the return.
    w.MoveToScene(root, target);
    // Comes after the move, so that the root is already in its final scene. In a target that is
    // not loaded yet, this step is left out.
    if (target->isLoaded()) w.Propagate(root, true);
    return root;
}

} // namespace engine
