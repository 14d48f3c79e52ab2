/*
 * Turns anchors, pivot, size and anchored position into the Transform's local x and y, and maps
 * between screen points and the element's rectangle. Public queries first sync the chain of
 * parents from the top down, because each rectangle is computed from its parent's cached size. A
 * position flows either way: one set through the setter is written to the Transform, while one
 * found changed there is read back. Hit tests and screen rectangles then build on the synced
 * Transform and the canvas's event camera.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The origin is the pivot, so x and y are usually negative. With anchors 0 to 1, a parent 400
// wide, sizeDelta.x -20 and pivot.x 0.5, the width is 380 and x is -190.
Rect LocalRect(const RectTransform& rt, Vector2 parentSize) {
    Vector2 size = rt.sizeDelta + Mul(rt.anchorMax - rt.anchorMin, parentSize);
    return {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
}
} // namespace

Canvas* RectTransform::canvas() const {
    // Disabled canvases are passed over, so the search goes on to one further up.
    for (GameObject* g = gameObject(); g; g = g->parentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject()->parentObject();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::Sync() {
    // A screen-space root canvas takes its layout from the canvas, not from anchors, which also
    // ends the climb through the parents.
    if (Canvas* c = gameObject()->GetComponent<Canvas>();
        c && c->renderMode != RenderMode::WorldSpace && c->isRootCanvas()) {
        c->DriveRoot(*this);
        return;
    }
    RectTransform* p = parentRect();
    if (p) p->Sync();
    SyncUnder(p);
}

// The parent must already be synced, as its cached parentSize_ gives its rectangle here. The local
// z is kept in both branches.
void RectTransform::SyncUnder(RectTransform* p) {
    Transform* t = transform();
    const Vector3 lp = t->localPosition();
    if (!p) {
        // Nothing to lay out against: the Transform is the authority unless code set a
        // position explicitly.
        parentSize_ = {0, 0};
        if (pending_ && explicit_) {
            if (lp.x != anchoredPosition_.x || lp.y != anchoredPosition_.y)
                t->setLocalPosition({anchoredPosition_.x, anchoredPosition_.y, lp.z});
        } else {
            anchoredPosition_ = {lp.x, lp.y};
        }
        written_ = anchoredPosition_;
        pending_ = explicit_ = false;
        return;
    }
    const Rect pr = LocalRect(*p, p->parentSize_);
    parentSize_ = {pr.width, pr.height};
    const Vector2 pmin{pr.x, pr.y};
    const Vector2 refMin = pmin + Mul(anchorMin, parentSize_);
    const Vector2 refMax = pmin + Mul(anchorMax, parentSize_);
    // With a parent 400 wide and pivots of 0.5, pmin.x is -200; both anchors at 1 put the
    // reference at 200, so an anchoredPosition.x of -30 gives a local x of 170.
    const Vector2 ref = refMin + Mul(refMax - refMin, pivot);
    // A Transform that differs from the last write was moved by other code, so its place is
    // adopted before anything is written; otherwise the move would be undone. A pending position
    // wins over such a move.
    if (!pending_ && (lp.x != written_.x || lp.y != written_.y))
        anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y}; // moved from outside (tween, code)
    pending_ = explicit_ = false;
    const Vector2 want = ref + anchoredPosition_;
    // Writes only on a difference, so a settled layout leaves the Transform untouched.
    if (want.x != lp.x || want.y != lp.y) t->setLocalPosition({want.x, want.y, lp.z});
    written_ = want;
}

// Does not sync: parentSize_ and the Transform must be current, or the corners are stale.
void RectTransform::CachedWorldCorners(Vector3 out[4]) const {
    const Rect r = LocalRect(*this, parentSize_);
    Transform* t = transform();
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

Vector2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

// On an inactive object the flags stay set, and the position is written by the next Sync, at the
// latest when the object becomes active.
void RectTransform::setAnchoredPosition(Vector2 p) {
    anchoredPosition_ = p;
    pending_ = explicit_ = true;
    if (gameObject()->activeInHierarchy()) Sync();
}

void RectTransform::OnActiveChanged(bool active) {
    if (active) SyncSubtree();
}

// Parents come before children. A child without a RectTransform ends the descent on its branch.
void RectTransform::SyncSubtree() {
    Sync();
    for (Transform* c : transform()->children())
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) rt->SyncSubtree();
}

Rect RectTransform::rect() {
    Sync();
    return LocalRect(*this, parentSize_);
}

// Solves the size formula for sizeDelta, which needs the parent size Sync has just refreshed.
// Stretched over a parent 400 wide, a size of 300 gives a sizeDelta.x of -100.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Sync();
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize_.x;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize_.y;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
    Sync();
    CachedWorldCorners(out);
}

namespace {
Vector2 ToScreen(Canvas* c, const Vector3& w) {
    // World-space canvases project through their camera; without one, or without a canvas, world x
    // and y are taken as pixels.
    if (c && !c->isScreenSpace())
        if (Camera* cam = c->eventCamera()) {
            Vector3 s = cam->WorldToScreenPoint(w);
            return {s.x, s.y};
        }
    return {w.x, w.y};
}
} // namespace

void RectTransform::GetScreenCorners(Vector2 out[4]) {
    Vector3 w[4];
    GetWorldCorners(w);
    Canvas* c = canvas();
    for (int i = 0; i < 4; ++i)
        out[i] = ToScreen(c, w[i]);
}

Rect RectTransform::ScreenRect() {
    Vector2 s[4];
    GetScreenCorners(s);
    // Rotation can put any corner at an extreme, so all four are compared.
    float x0 = s[0].x, x1 = s[0].x, y0 = s[0].y, y1 = s[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, s[i].x);
        x1 = std::fmax(x1, s[i].x);
        y0 = std::fmin(y0, s[i].y);
        y1 = std::fmax(y1, s[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenCenter() {
    const Rect r = rect();
    return ToScreen(canvas(),
                    transform()->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0}));
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPx, Vector2& local) {
    Sync();
    Transform* t = transform();
    // On a screen-space canvas world units are pixels, so the ray runs straight along z from far
    // in front of the element.
    Ray ray{{screenPx.x, screenPx.y, -100000.0f}, {0, 0, 1}};
    Canvas* c = canvas();
    if (c && !c->isScreenSpace()) {
        Camera* cam = c->eventCamera();
        if (!cam) return false;
        ray = cam->ScreenPointToRay(screenPx);
    }
    const Vector3 n = t->forward();
    const float denom = Vector3::Dot(ray.direction, n);
    if (std::fabs(denom) < 1e-6f) return false; // seen edge-on
    // Distance along the ray to the plane through the pivot; the check above keeps the divisor
    // away from zero.
    const float d = Vector3::Dot(t->position() - ray.origin, n) / denom;
    if (c && !c->isScreenSpace() && d < 0) return false; // behind the camera
    const Vector3 p = t->InverseTransformPoint(ray.GetPoint(d));
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPx) {
    Vector2 l;
    if (!ScreenPointToLocal(screenPx, l)) return false;
    // parentSize_ is fresh because ScreenPointToLocal has synced. Points on the edges count as
    // inside.
    const Rect r = LocalRect(*this, parentSize_);
    return l.x >= r.x && l.x <= r.x + r.width && l.y >= r.y && l.y <= r.y + r.height;
}

static Vector4 RectToVector(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

ENGINE_REGISTER_TYPE(RectTransform, Component) {
    type.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta);
    // Goes through the setter so that the pending flags are raised; the plain fields above take
    // effect at the next Sync.
    type.property<Vector2>(
        "anchoredPosition", [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.setAnchoredPosition(v); });
    type.property<Vector2>("screenCenter", [](RectTransform& r) { return r.ScreenCenter(); });
    type.property<Vector4>("screenRect",
                           [](RectTransform& r) { return RectToVector(r.ScreenRect()); });
    type.property<Vector4>("rect", [](RectTransform& r) { return RectToVector(r.rect()); });
}

} // namespace engine
