#pragma once
// Base of everything a scene owns (game objects, components, assets) and the reference type
// used to hold them.
//
// Ownership: scenes own their game objects, game objects own their components, the asset
// database owns assets. All are held by std::shared_ptr so that a Ref kept elsewhere keeps the
// memory readable after the engine has destroyed the object: the Ref then reads as absent
// (`if (ref)` is false) while `ref.get()->field` still reads the last values. This is what lets
// a static singleton outlive its scene.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once the engine has destroyed the object (end of the frame of Destroy()).
    bool alive() const { return !destroyed_; }
    uint64_t instanceId() const { return id_; }

  protected:
    friend class World;
    friend class GameObject;
    bool destroyed_ = false;

  private:
    uint64_t id_;
};

/// Shared handle to an engine object. Reads as false when empty or when the object has been
/// destroyed; the pointee stays valid memory for as long as the Ref is held.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}
    /// From a raw pointer to an engine-owned object (created through the engine's factories).
    Ref(T* raw) {
        if (raw) p_ = std::static_pointer_cast<T>(raw->shared_from_this());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : p_(o.shared()) {}

    explicit operator bool() const { return p_ && p_->alive(); }
    bool alive() const { return p_ && p_->alive(); }
    /// The pointee even when destroyed (still readable); null only when empty.
    T* get() const { return p_.get(); }
    T* operator->() const { return p_.get(); }
    T& operator*() const { return *p_; }
    /// Pointer when alive, null otherwise.
    T* live() const { return alive() ? p_.get() : nullptr; }
    const std::shared_ptr<T>& shared() const { return p_; }
    void reset() { p_.reset(); }

    template <class U> Ref<U> Cast() const { return Ref<U>(std::dynamic_pointer_cast<U>(p_)); }
    template <class U> bool operator==(const Ref<U>& o) const { return p_.get() == o.get(); }
    bool operator==(const T* o) const { return p_.get() == o; }
    bool operator==(std::nullptr_t) const { return !alive(); }

  private:
    std::shared_ptr<T> p_;
};

} // namespace engine
