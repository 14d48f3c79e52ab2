/*
 * Converts points and rays between screen, viewport and world space, and keeps the list of enabled
 * cameras. Screen conversions go through viewport coordinates using pixelRect, and the viewport
 * methods then handle the orthographic and perspective cases separately. Cameras enter and leave
 * the shared list in OnEnable and OnDisable, and main, AllEnabled and screenCamera pick from it.
 */
#include "engine/core/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Enabled cameras in enable order; the drawing order sorts a copy by depth.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> v;
    return v;
}
} // namespace

Camera::~Camera() {
    // The list holds plain pointers, so a destroyed camera must not stay in it.
    std::erase(Enabled(), this);
}

void Camera::OnEnable() {
    auto& v = Enabled();
    // The search keeps a camera from being listed, and so drawn, twice.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // On a 1920 pixel wide screen, x 0.5 and width 0.5 give a view starting at pixel 960 and 960
    // wide.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // A view without height counts as square, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float hh = orthographicSize, hw = orthographicSize * aspect();
        return Matrix4x4::Ortho(-hw, hw, -hh, hh, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Scale is fixed at 1 so that the object's own scale does not distort camera space distances.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3{1, 1, 1}).inverse();
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
    const Transform* t = transform();
    // Maps 0..1 to -1..1, with 0 at the centre of the view.
    const float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    if (orthographic) {
        const float hh = orthographicSize, hw = orthographicSize * aspect();
        Vector3 origin = t->position() + t->right() * (nx * hw) + t->up() * (ny * hh) +
                         t->forward() * nearClipPlane;
        return {origin, t->forward()};
    }
    // Half the view height at distance 1. With 60 degrees it is about 0.577, and at aspect 16:9
    // the right edge lies at about 1.026.
    const float ty = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    Vector3 local{nx * ty * aspect(), ny * ty, 1.0f};
    Vector3 dir = t->rotation() * local.normalized();
    // The ray starts on the near plane, not at the camera. Dividing by the unit vector's z
    // lengthens the step for slanted rays: with near 0.3 the right edge ray above starts about
    // 0.43 along its direction.
    return {t->position() + dir * (nearClipPlane / local.normalized().z), dir};
}

Ray Camera::ScreenPointToRay(Vector2 px) const {
    Rect r = pixelRect();
    return ViewportPointToRay({(px.x - r.x) / r.width, (px.y - r.y) / r.height});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(world);
    if (orthographic) {
        const float hh = orthographicSize, hw = orthographicSize * aspect();
        return {local.x / hw * 0.5f + 0.5f, local.y / hh * 0.5f + 0.5f, local.z};
    }
    const float ty = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Keeps the division finite for points level with the camera. The returned z is the unchanged
    // value, so callers can still test its sign; behind the camera, x and y come out mirrored.
    const float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    return {local.x / (z * ty * aspect()) * 0.5f + 0.5f, local.y / (z * ty) * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    const Transform* t = transform();
    const float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
    if (orthographic) {
        const float hh = orthographicSize, hw = orthographicSize * aspect();
        return t->position() + t->right() * (nx * hw) + t->up() * (ny * hh) + t->forward() * p.z;
    }
    const float ty = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // The view widens in proportion to distance, so x and y are multiplied by p.z, which is depth
    // along the forward axis and not length along the ray.
    Vector3 local{nx * ty * aspect() * p.z, ny * ty * p.z, p.z};
    return t->TransformPoint(local) - t->TransformPoint({}) + t->position();
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return ViewportToWorldPoint({(p.x - r.x) / r.width, (p.y - r.y) / r.height, p.z});
}

void Camera::AllEnabled(std::vector<Camera*>& out) {
    out.clear();
    // The list is in enable order and membership alone is not enough: the camera's flag and its
    // object's state are checked again.
    for (Camera* c : Enabled())
        if (c->isEnabled() && c->gameObject() && c->gameObject()->activeInHierarchy())
            out.push_back(c);
    // Insertion sort: stable like std::stable_sort but without its temporary buffer, so a
    // caller's vector with capacity sees no allocation (cameras are few).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
            std::swap(out[j], out[j - 1]);
}

Camera* Camera::screenCamera() {
    // Static so that its capacity is kept and later calls need not allocate.
    static std::vector<Camera*> scratch;
    AllEnabled(scratch);
    // Cameras of equal depth keep enable order, so the one enabled last wins: depths 1, 0, 1 sort
    // to 0, 1, 1 and the third camera is returned.
    return scratch.empty() ? nullptr : scratch.back();
}

Camera* Camera::main() {
    // Takes the first match in enable order; depth plays no part.
    for (Camera* c : Enabled())
        if (c->isEnabled() && c->gameObject() && c->gameObject()->activeInHierarchy() &&
            c->gameObject()->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

} // namespace engine
