/*
 * Keeps a list of enabled canvases, works out their scale and lays out a root canvas to fill the
 * screen. Nested canvases find their root by walking up the parents, and the space and event
 * camera questions are answered from that root. DriveRoot turns the scale into a rect size and a
 * transform.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Built on first use, so it exists whenever the first canvas registers. Order follows enabling: a
// canvas that is disabled and enabled again moves to the end.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
} // namespace

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

float Canvas::EffectiveScale() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 1e-4f ? scaleFactor : 1e-4f;
    // At least one pixel, so the logarithms below stay finite.
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : w;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : h;
    const float lw = std::log2(w / rw), lh = std::log2(h / rh);
    // Blending logarithms averages ratios evenly. A width ratio of 2 and a height ratio of 1 at
    // match 0.5 give 2^0.5, about 1.41.
    return std::exp2(Mathf::Lerp(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Keeps walking after a match, so the topmost enabled canvas wins; disabled ones are skipped.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

bool Canvas::isScreenSpace() {
    return rootCanvas()->renderMode != RenderMode::WorldSpace;
}

Camera* Canvas::eventCamera() {
    Canvas* root = rootCanvas();
    if (Camera* c = root->worldCamera.live()) return c;
    return Camera::screenCamera();
}

void Canvas::DriveRoot(RectTransform& rt) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float s = EffectiveScale();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    // Size is in canvas units: 1920 pixels at scale 2 become 960, and the transform's scale brings
    // them back to 1920.
    rt.sizeDelta = {w / s, h / s};
    rt.parentSize_ = {0, 0};
    rt.pending_ = rt.explicit_ = false;
    Transform* t = transform();
    const Vector3 pos{w * 0.5f, h * 0.5f, 0};
    // Written only on change so the Transform's version stays put on quiet frames.
    if (t->position() != pos) t->setPosition(pos);
    if (t->rotation() != Quaternion::identity()) t->setRotation(Quaternion::identity());
    if (t->localScale() != Vector3{s, s, s}) t->setLocalScale({s, s, s});
    // Read after the writes above, so both stored copies match the transform's final local
    // position.
    const Vector3 lp = t->localPosition();
    rt.anchoredPosition_ = rt.written_ = {lp.x, lp.y};
}

ENGINE_REGISTER_TYPE(Canvas, Behaviour) {
    type.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("worldCamera", &Canvas::worldCamera)
        .field("raycasts", &Canvas::raycasts)
        .field("uiScaleMode", &Canvas::uiScaleMode)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    type.property<float>("effectiveScale", [](Canvas& c) { return c.EffectiveScale(); });
}

} // namespace engine
