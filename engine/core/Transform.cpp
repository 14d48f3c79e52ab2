/*
 * Keeps a tree of transforms whose local values are the truth and whose world values are a cache.
 * Setters write the local values and call MarkDirty, which flags the whole subtree; world getters
 * call UpdateWorld, which recomputes on demand from the parent down. World-space setters convert
 * through the parent and store local values. SetParent also keeps the scene's root list, the
 * object's scene and its active state in step with the tree.
 */
#include "engine/core/Transform.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/internal/World.h"

#include <algorithm>

namespace engine {

// The range is tested again after the assertion, so a bad index gives null wherever the assertion
// does not stop the program.
Transform* Transform::GetChild(int i) const {
    ENGINE_ASSERT(i >= 0 && i < childCount(), "Transform::GetChild index out of range");
    return i >= 0 && i < childCount() ? children_[i] : nullptr;
}

// Descends even into children that are already dirty, because each change must also raise their
// version_; stopping early would hide it from anyone comparing versions.
void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    for (Transform* c : children_)
        c->MarkDirty();
}

// The parent is brought up to date first, so a clean transform has clean ancestors and the early
// return is correct.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        worldRot_ = parent_->worldRot_ * localRot_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        // The offset is scaled, then rotated, then moved: under an unrotated parent at (10,0,0)
        // with scale 2, local (3,0,0) lands at (16,0,0).
        worldPos_ = parent_->worldPos_ +
                    parent_->worldRot_ * Vector3::Scale(parent_->worldScale_, localPos_);
    } else {
        worldPos_ = localPos_;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPos_ = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    localRot_ = q.normalized();
    MarkDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPos_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRot_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::setPosition(const Vector3& p) {
    localPos_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::setRotation(const Quaternion& q) {
    localRot_ =
        parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return worldPos_ + worldRot_ * Vector3::Scale(worldScale_, p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    UpdateWorld();
    Vector3 l = Quaternion::Inverse(worldRot_) * (p - worldPos_);
    // An axis scaled to zero cannot be inverted, so its coordinate comes back as 0 instead of
    // infinity or NaN.
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    return {l.x * inv(worldScale_.x), l.y * inv(worldScale_.y), l.z * inv(worldScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return Matrix4x4::TRS(worldPos_, worldRot_, worldScale_);
}

// A local-space step is rotated but not scaled, so its length is in world units even on a scaled
// object.
void Transform::Translate(const Vector3& d, bool worldSpace) {
    setPosition(position() + (worldSpace ? d : rotation() * d));
}

// The side of the multiplication picks the axes: q on the left turns about world axes, q on the
// right about the object's own.
void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRot_ * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A transform counts as a child of itself. SetParent relies on this to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

// Each path part is matched against direct children, and the first one with that name is taken
// without backtracking: if two children are called "A" and only the second holds "B", "A/B" gives
// null. Empty parts are skipped, so "/A//B/" equals "A/B" and an empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const size_t n = parent_ ? parent_->children_.size() : gameObject()->scene()->roots_.size();
    for (size_t i = 0; i < n; ++i) {
        const void* e = parent_ ? static_cast<const void*>(parent_->children_[i])
                                : static_cast<const void*>(gameObject()->scene()->roots_[i]);
        if (e ==
            (parent_ ? static_cast<const void*>(this) : static_cast<const void*>(gameObject())))
            return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int i) {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::find(v.begin(), v.end(), this));
        // Clamped after the removal, so the largest index means last: with three children, 9
        // becomes 2.
        i = std::clamp(i, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + i, this);
    } else if (Scene* s = gameObject()->scene()) {
        s->RemoveRoot(gameObject());
        s->AddRoot(gameObject(), i);
    }
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject()->name +
                   "' cannot become a child of its own descendant '" + p->gameObject()->name + "'");
        return;
    }
    // The world pose must be read before the links change, as afterwards it would be computed from
    // the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject* go = gameObject();
    auto& w = World::Get();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::find(v.begin(), v.end(), this));
    } else if (go->scene()) {
        go->scene()->RemoveRoot(go);
    }
    parent_ = p;
    Scene* target = p ? p->gameObject()->scene() : w.EnsureActiveScene();
    if (p) p->children_.push_back(this);
    // Detaching can change scenes too, since an object without a parent goes to the active scene.
    if (go->scene() != target) {
        Scene* from = go->scene();
        w.MoveSubtree(go, from, target);
    }
    if (!p) target->AddRoot(go);
    if (worldPositionStays) {
        if (p) {
            localPos_ = p->InverseTransformPoint(wp);
            localRot_ = (Quaternion::Inverse(p->rotation()) * wr).normalized();
            Vector3 ps = p->lossyScale();
            // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the
            // parent's scale is 0, the world value is kept as the local one.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localPos_ = wp;
            localRot_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values are kept, because the new parent alone changes the world
    // pose.
    MarkDirty();
    bool parentActive = p ? p->gameObject()->activeInHierarchy() : target->isLoaded();
    w.Propagate(go, parentActive);
}

void Transform::DetachChildren() {
    // SetParent removes the child from children_, so the loop takes the last one until none are
    // left instead of iterating over a list that changes.
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

} // namespace engine
