#pragma once
// Game objects: a name, a tag, a layer, an active flag, a Transform and components.
//
// Ownership: a Scene owns its game objects (creation puts them into the active scene unless a
// scene is given); an object owns its components. Destroy() takes effect at the end of the
// frame: hooks run, the object leaves its scene and every Ref to it reads as absent.
#include "engine/core/Component.h"
#include "engine/core/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Scene;
class Transform;
class TypeInfo;

class GameObject : public Object {
  public:
    /// A new active object with a Transform, at the origin, in `scene` (default: the active
    /// scene). The scene owns it.
    static GameObject* Create(std::string name, Scene* scene = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object; enable and disable hooks run for every component
    /// whose active-in-hierarchy state changes. Deactivation ends the routines of its
    /// behaviours.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // ---- components ----
    template <class T> T* AddComponent() {
        return static_cast<T*>(AddComponentOfType(
            typeid(T), [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); }));
    }
    /// Adds a component of a registered type; null (with a logged error) if the type is unknown
    /// or abstract.
    Component* AddComponent(const TypeInfo& type);
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::type_index id) const;
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// This object or the first descendant (depth first) with a T.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](GameObject* g) {
            if (!found) found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](GameObject* g) {
            for (auto& c : g->components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;

    // ---- messages by method name ----
    /// Calls `method` on every enabled component of this object that registered it; nothing
    /// happens when the object is inactive or no component has the method (debug builds warn
    /// once per name about a message that an active object does not handle, engine/core/Assert.h).
    void SendMessage(std::string_view method, const Value& arg = {});
    /// The same for this object and every object below it.
    void BroadcastMessage(std::string_view method, const Value& arg = {});

    // ---- finding ----
    /// First active object of that name in the loaded scenes, or a path "A/B/C" (inactive
    /// objects are searched for paths below their root).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// Path of names from the root, "Root/Child".
    std::string path() const;

    /// Visits this object and its descendants depth first; `fn` returns false to stop.
    template <class F> void VisitSubtree(bool includeInactive, F&& fn) const {
        VisitImpl(const_cast<GameObject*>(this), includeInactive, fn);
    }

  private:
    friend class World;
    friend class Transform;
    friend class Scene;
    Component* AddComponentOfType(std::type_index id, std::shared_ptr<Object> (*make)());
    template <class F> static bool VisitImpl(GameObject* g, bool inactive, F& fn);
    /// SendMessage and BroadcastMessage without the warning; how many components took it.
    int Deliver(std::string_view method, const Value& arg, bool below);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    std::vector<std::shared_ptr<Component>> components_;
    /// After destruction: the Transform, kept for as long as the object is held.
    std::shared_ptr<Component> keptTransform_;
};

// ---- free functions on objects ----

/// Destroys an object (and everything below it) or a component at the end of the frame, or
/// after `delay` seconds of scaled time.
void Destroy(GameObject* go, float delay = 0.0f);
void Destroy(Component* c);
/// Deep copy of `original` and everything below it: every registered field is copied and
/// references into the copied subtree point at the copies. The copy is a root object of the
/// active scene, inactive when the original is inactive.
GameObject* Instantiate(GameObject* original);
GameObject* Instantiate(GameObject* original, const Vector3& pos, const Quaternion& rot);
/// Moves a root object into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* go);
/// Objects carrying a component of type T in the loaded scenes (active ones only unless asked).
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);

} // namespace engine

#include "engine/core/GameObject.inl"
