/*
 * Creates, copies, finds, messages, moves and retires game objects. A scene's object list holds
 * them by shared pointer, while parent links, search results and return values are raw pointers.
 * New objects and copies are wired up first, Transform included, and only then handed to
 * World::Propagate to become active. Destroy only puts entries in World's queues and leaves the
 * object as it is for the moment. Name and tag searches share ForEachSceneObject, which covers the
 * active scene before the persistent one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/World.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

// The Transform is the first entry in components_, and transform_ is a raw pointer to that same
// entry. The object has to be in scene->objects_ before this returns, because the local shared
// pointer ends here and the caller gets only a raw one.
GameObject* GameObject::Create(std::string name, Scene* scene) {
    auto& w = World::Get();
    if (!scene) scene = w.EnsureActiveScene();
    auto go = std::make_shared<GameObject>();
    go->name = std::move(name);
    go->scene_ = scene;
    auto t = std::make_shared<Transform>();
    t->gameObject_ = go.get();
    t->owner_ = go;
    t->type_ = TypeRegistry::Of<Transform>();
    go->transform_ = t.get();
    go->components_.push_back(t);
    scene->objects_.push_back(go);
    scene->AddRoot(go.get());
    // A new root is active at once when its scene is awake.
    if (scene->loaded_) w.Propagate(go.get(), true);
    return go.get();
}

GameObject::~GameObject() {
    // A Transform held on its own outlives its object; it then reads as having none.
    if (keptTransform_) keptTransform_->gameObject_ = nullptr;
}

// Gives null both for a root and for an object that has no Transform, so callers can use it as the
// test for being a root.
GameObject* GameObject::parentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    GameObject* parent = parentObject();
    // A root has no parent to ask, so its scene stands in: a root in a scene that is not loaded is
    // passed on with false, and its own flag is merely recorded until then.
    bool parentActive = parent ? parent->activeInHierarchy_ : (scene_ && scene_->loaded_);
    World::Get().Propagate(this, parentActive);
}

Component* GameObject::AddComponentOfType(std::type_index id, std::shared_ptr<Object> (*make)()) {
    const TypeInfo* t = TypeRegistry::Find(id);
    // The registered factory wins over the template's make, which covers types the registry does
    // not know or cannot create. An unknown type leaves type_ null; such a component gets no
    // messages and Instantiate does not copy it.
    std::shared_ptr<Object> obj = (t && t->create) ? t->create() : make();
    auto comp = std::dynamic_pointer_cast<Component>(obj);
    comp->gameObject_ = this;
    comp->owner_ = std::static_pointer_cast<GameObject>(shared_from_this());
    comp->type_ = t;
    components_.push_back(comp);
    // The component is fully linked and in the list by now, so code run by its activation can
    // already find it. On an inactive object this step is left out.
    if (activeInHierarchy_) World::Get().ActivateComponent(comp.get());
    return comp.get();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create || !type.isComponent) {
        Log::Error("AddComponent: type '" + type.name +
                   "' is not a concrete component type; register it with ENGINE_REGISTER_TYPE");
        return nullptr;
    }
    // An object has exactly one Transform from creation, so asking for another hands back the
    // existing one.
    if (type.id == std::type_index(typeid(Transform))) return transform_;
    auto comp = std::dynamic_pointer_cast<Component>(type.create());
    comp->gameObject_ = this;
    comp->owner_ = std::static_pointer_cast<GameObject>(shared_from_this());
    comp->type_ = &type;
    components_.push_back(comp);
    if (activeInHierarchy_) World::Get().ActivateComponent(comp.get());
    return comp.get();
}

// Returns the first match in the order of adding. The pointer comparison catches the exact type;
// isInstance also lets a request for a base type find a derived component.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type_ == &type || (type.isInstance && type.isInstance(c.get()))) return c.get();
    return nullptr;
}

// A type missing from the registry gives null even if such a component is attached; the template
// overload uses dynamic_cast and does find it.
Component* GameObject::GetComponent(std::type_index id) const {
    const TypeInfo* t = TypeRegistry::Find(id);
    return t ? GetComponent(*t) : nullptr;
}

void GameObject::SendMessage(std::string_view method, const Value& arg) {
    // Deliver makes the same test, but its 0 would then be reported as a message without a
    // receiver. Returning here keeps inactive objects out of that report.
    if (!activeInHierarchy_ || destroyed_) return;
    if (Deliver(method, arg, false) == 0) DebugChecks::NoReceiver("message", method);
}

void GameObject::BroadcastMessage(std::string_view method, const Value& arg) {
    if (!activeInHierarchy_ || destroyed_) return;
    if (Deliver(method, arg, true) == 0) DebugChecks::NoReceiver("message", method);
}

int GameObject::Deliver(std::string_view method, const Value& arg, bool below) {
    if (!activeInHierarchy_ || destroyed_) return 0;
    // The span points at the caller's arg without copying it. An argument of none becomes an empty
    // list, so the method is invoked with no arguments rather than with one empty value.
    std::span<const Value> args(&arg, arg.isNone() ? 0 : 1);
    int taken = 0;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The raw pointer stays good if components_ grows during the call, since growth moves the
        // shared pointers and not the components. The size is read afresh each round, so a
        // component added by a receiver can get the same message.
        Component* c = components_[i].get();
        if (!c->isEnabled() || !c->type_) continue;
        if (const MethodInfo* m = c->type_->FindMethod(method)) {
            m->invoke(c, args);
            ++taken;
        }
        if (!activeInHierarchy_ || destroyed_) break; // the objects below check for themselves
    }
    if (below)
        for (size_t i = 0; i < transform_->children().size(); ++i)
            taken += transform_->children()[i]->gameObject()->Deliver(method, arg, true);
    return taken;
}

// Puts each ancestor's name in front while climbing: for C under B under A, p goes from "C" to
// "B/C" to "A/B/C".
std::string GameObject::path() const {
    std::string p = name;
    for (GameObject* g = parentObject(); g; g = g->parentObject())
        p = g->name + "/" + p;
    return p;
}

void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject*)>& fn) {
    auto& w = World::Get();
    Scene* scenes[2] = {w.activeScene.get(), w.persistent.get()};
    for (Scene* s : scenes) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects()) {
            bool go = true;
            // The assignment inside the return is intended: the result stops this subtree walk and
            // is also kept in go, so that the loops over roots and scenes end too.
            root->VisitSubtree(includeInactive, [&](GameObject* g) { return go = fn(g); });
            if (!go) return;
        }
    }
}

// A name containing a slash is matched from a root downwards; a plain name matches an active
// object at any depth. For "/A/B/C" the leading slash is dropped, rootName is "A" and rest is
// "B/C". "/A" leaves rest empty and means the root itself.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view p = nameOrPath;
        if (p.front() == '/') p.remove_prefix(1);
        size_t slash = p.find('/');
        std::string_view rootName = p.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : p.substr(slash + 1);
        GameObject* found = nullptr;
        ForEachSceneObject(true, [&](GameObject* g) {
            if (g->parentObject() || g->name != rootName) return true;
            Transform* t = rest.empty() ? g->transform() : g->transform()->Find(rest);
            // The walk includes inactive objects, so the target's own state is checked here. If it
            // is absent or inactive, the search goes on to other roots of the same name.
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            return found == nullptr;
        });
        return found;
    }
    GameObject* found = nullptr;
    ForEachSceneObject(false, [&](GameObject* g) {
        if (g->name == nameOrPath) found = g;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachSceneObject(false, [&](GameObject* g) {
        if (g->tag == tag) found = g;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachSceneObject(false, [&](GameObject* g) {
        if (g->tag == tag) out.push_back(g);
        return true;
    });
    return out;
}

// ---- free functions ----

void Destroy(GameObject* go, float delay) {
    if (!go || !go->alive()) return;
    auto& w = World::Get();
    if (delay > 0.0f) {
        // The due moment is fixed now: at time 10 a delay of 2.5 is stored as 12.5. A delay of
        // zero or less goes straight to the queue below.
        w.timedDestroys.push_back({Ref<GameObject>(go), w.time + delay});
        return;
    }
    w.destroyQueue.emplace_back(go);
}

void Destroy(Component* c) {
    if (!c || !c->alive()) return;
    // The rest of the object relies on transform_ without checking it, for example when delivering
    // messages or cloning, so a Transform may only go together with its object.
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    World::Get().destroyComponentQueue.emplace_back(c);
}

// Copies one object, then its children in order, so siblings keep their sequence. No field values
// are copied yet: map records which copy stands for which source, and pairs lists the components
// for Instantiate to fill in later. The copies are not activated here.
void World::CloneTree(GameObject* src, Transform* parent, Scene* scene,
                      std::unordered_map<Object*, Object*>& map,
                      std::vector<std::pair<Component*, Component*>>& pairs, GameObject*& outRoot) {
    auto go = std::make_shared<GameObject>();
    go->name = src->name;
    go->tag = src->tag;
    go->layer = src->layer;
    auto t = std::make_shared<Transform>();
    t->gameObject_ = go.get();
    t->owner_ = go;
    t->type_ = TypeRegistry::Of<Transform>();
    go->transform_ = t.get();
    go->components_.push_back(t);
    go->scene_ = scene;
    go->activeSelf_ = src->activeSelf();
    scene->objects_.push_back(go);
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t.get());
    }
    t->localPos_ = src->transform()->localPosition();
    t->localRot_ = src->transform()->localRotation();
    t->localScale_ = src->transform()->localScale();
    map[src] = go.get();
    map[src->transform()] = t.get();
    for (auto& c : src->components()) {
        if (c.get() == src->transform()) continue;
        const TypeInfo* type = c->type();
        if (!type || !type->create) {
            Log::Warning("Instantiate: component of an unregistered type on '" + src->name +
                         "' was not copied");
            continue;
        }
        auto copy = std::dynamic_pointer_cast<Component>(type->create());
        copy->gameObject_ = go.get();
        copy->owner_ = go;
        copy->type_ = type;
        go->components_.push_back(copy);
        map[c.get()] = copy.get();
        pairs.emplace_back(c.get(), copy.get());
    }
    // Only the topmost call finds outRoot empty, so it ends up as the root of the copy.
    if (!outRoot) outRoot = go.get();
    for (Transform* child : src->transform()->children())
        CloneTree(child->gameObject(), t.get(), scene, map, pairs, outRoot);
}

// Redirects references to copied objects, going into nested lists. A reference to something
// outside the copied tree is not in the map and keeps its target.
static void Remap(Value& v, const std::unordered_map<Object*, Object*>& map) {
    if (auto* o = std::get_if<ObjectValue>(&v.v)) {
        auto it = map.find(o->ref.get());
        if (it != map.end()) o->ref = Ref<Object>(it->second);
    } else if (auto* l = std::get_if<ValueList>(&v.v)) {
        for (auto& e : *l)
            Remap(e, map);
    }
}

GameObject* Instantiate(GameObject* original) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is missing");
        return nullptr;
    }
    auto& w = World::Get();
    Scene* scene = w.EnsureActiveScene();
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    GameObject* root = nullptr;
    w.CloneTree(original, nullptr, scene, map, pairs, root);
    root->name = original->name + "(Clone)";
    // CloneTree took over a pose relative to the original's parent, but the copy has no parent, so
    // the root's pose is set separately.
    w.SetRootPose(root, original->transform());
    scene->AddRoot(root);
    // Fields wait until the whole tree exists, because a component may refer to one that is cloned
    // after it. Static fields belong to the type and need no copying.
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo* f : src->type()->fields()) {
            if (f->isStatic || !f->set) continue;
            Value v = f->get(src);
            Remap(v, map);
            f->set(dst, v);
        }
    }
    // Activation comes last so that it sees the copied field values and a complete hierarchy.
    if (scene->isLoaded()) w.Propagate(root, true);
    return root;
}
GameObject* Instantiate(GameObject* original, const Vector3& pos, const Quaternion& rot) {
    GameObject* g = Instantiate(original);
    if (g) g->transform()->SetPositionAndRotation(pos, rot);
    return g;
}

void World::MoveSubtree(GameObject* g, Scene* from, Scene* to) {
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [&](auto& p) { return p.get() == g; });
    if (it != from->objects_.end()) {
        // The shared pointer is copied into the new list before the old entry is erased; the other
        // way round, the object could lose its last owner in between.
        to->objects_.push_back(*it);
        from->objects_.erase(it);
    }
    g->scene_ = to;
    for (Transform* c : g->transform()->children())
        MoveSubtree(c->gameObject(), from, to);
}

void World::MoveToScene(GameObject* go, Scene* to) {
    Scene* from = go->scene();
    if (!from || from == to) return;
    // Only roots are in a scene's root list, so a child skips both the removal and the later
    // AddRoot. Its parent link is not touched.
    if (!go->parentObject()) from->RemoveRoot(go);
    MoveSubtree(go, from, to);
    if (!go->parentObject()) to->AddRoot(go);
}

void DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->alive()) return;
    auto& w = World::Get();
    // Only roots move; a child keeps going with its root, as content expects.
    GameObject* root = go;
    while (root->parentObject())
        root = root->parentObject();
    // Repeating the call is harmless: MoveToScene returns at once when the root is already in that
    // scene.
    w.MoveToScene(root, SceneManager::persistentScene());
}

} // namespace engine
