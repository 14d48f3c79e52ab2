#pragma once
// Components live on game objects; behaviours are components with lifecycle hooks.
//
// Lifecycle (see docs/engine.md, "The frame"): Awake once when the object is first active in the
// hierarchy; OnEnable at every enable; Start once before the first Update; Update every frame;
// FixedUpdate every fixed step (0.02 s of scaled time); LateUpdate after all updates; OnDisable;
// OnDestroy. A behaviour gets updates only while it is enabled and its object is active in the
// hierarchy.
#include "engine/core/Object.h"
#include "engine/core/Value.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

class Component : public Object {
  public:
    /// The object this component is on; valid for the component's whole life.
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const TypeInfo* type() const { return type_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    /// Whether the component takes part: plain components are always enabled.
    virtual bool isEnabled() const { return true; }

    template <class T> T* GetComponent() const;

  protected:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    std::shared_ptr<GameObject> owner_; // keeps gameObject() readable after destruction
    const TypeInfo* type_ = nullptr;
    bool awoken_ = false;
    /// Called by the engine when the component is removed or its object destroyed, after
    /// OnDestroy. Components holding engine resources release them here.
    virtual void OnRemoved() {}
    /// Called when the object's active-in-hierarchy state changes for a non-behaviour
    /// component (colliders and renderers use it to join or leave their systems).
    virtual void OnActiveChanged(bool /*active*/) {}
};

class Behaviour : public Component {
  public:
    ~Behaviour() override;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isEnabled() const override { return enabled_; }
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // ---- hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Immediate-mode GUI pass (debug panels).
    virtual void OnGUI() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionStay(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}
    /// Pointer events from the UI event system (the pointer is in screen pixels).
    virtual void OnPointerDown(int /*pointerId*/, Vector2 /*pos*/) {}
    virtual void OnPointerUp(int /*pointerId*/, Vector2 /*pos*/) {}
    virtual void OnPointerEnter(int /*pointerId*/) {}
    virtual void OnPointerExit(int /*pointerId*/) {}
    virtual void OnPointerClick(int /*pointerId*/) {}
    virtual void OnDrag(int /*pointerId*/, Vector2 /*pos*/, Vector2 /*delta*/) {}
    /// Application focus and pause (background / foreground).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // ---- delayed calls by method name (scaled time) ----
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    /// Cancels every pending delayed call of this behaviour, or those of one method.
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // ---- stepwise routines ----
    RoutineHandle StartCoroutine(Routine&& r);
    /// Starts a registered method returning Routine, by name.
    RoutineHandle StartCoroutine(std::string_view method);
    void StopCoroutine(const RoutineHandle& h);
    void StopCoroutine(std::string_view method);
    void StopAllCoroutines();

  protected:
    friend class World;
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool started_ = false;
    bool enableNotified_ = false; // OnEnable ran and OnDisable has not
    int updateSlot_ = -1;         // index in the world's update list
};

} // namespace engine
