#pragma once
// Position, rotation and scale in a parent hierarchy. Local values are stored; world values are
// derived from the parent chain and cached until something above changes.
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"

#include <vector>

namespace engine {

class Transform : public Component {
  public:
    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(Transform* p, bool worldPositionStays = true);
    void DetachChildren();
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at `i`, 0 <= i < childCount() (null outside that range where checks are off).
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct child of that name, or a path "A/B" below this transform; inactive included.
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    bool IsChildOf(const Transform* t) const;

    Vector3 localPosition() const { return localPos_; }
    Quaternion localRotation() const { return localRot_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    /// World scale ignoring skew.
    Vector3 lossyScale() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void setForward(const Vector3& f) { setRotation(Quaternion::LookRotation(f)); }

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDeg, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    /// Bumped whenever the world pose changes; lets systems skip unchanged transforms.
    uint32_t version() const { return version_; }

  private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPos_;
    Quaternion localRot_;
    Vector3 localScale_{1, 1, 1};
    mutable bool dirty_ = true;
    mutable Vector3 worldPos_;
    mutable Quaternion worldRot_;
    mutable Vector3 worldScale_{1, 1, 1};
    uint32_t version_ = 0;
};

} // namespace engine
