/*
 * Moves a target transform along a spline through control points, optionally interpolating
 * rotation and a camera's field of view. Update advances percentage, the raw progress, and Apply
 * eases it once before passing the result to PositionAt, RotationAt and the lens interpolation.
 * Events are matched against raw progress, so easing does not change when they fire. Seek shares
 * Apply with playback but bypasses the event step.
 */
#include "engine/anim/CameraPathAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Yields p1 at t = 0 and p2 at t = 1, since the other terms cancel there; p0 and p3 only shape the
// tangents.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
} // namespace

// Each curve maps 0 to 0 and 1 to 1. For t = 0.25, ease in-out gives 0.15625, ease out 0.4375 and
// ease in 0.0625. An unknown easing value falls back to linear.
float CameraPathAnimator::Eased(float t) const {
    t = Mathf::Clamp01(t);
    switch (easing) {
    case 1:
        return t * t * (3.0f - 2.0f * t);
    case 2:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case 3:
        return t * t;
    default:
        return t;
    }
}

Vector3 CameraPathAnimator::PositionAt(float f) const {
    if (points.empty()) return transform()->position();
    if (points.size() == 1) return local ? transform()->TransformPoint(points[0]) : points[0];
    const int segs = static_cast<int>(points.size()) - 1;
    const float s = Mathf::Clamp01(f) * segs;
    // Each segment takes an equal share of progress, whatever its length: with 3 points, f = 0.75
    // gives s = 1.5, so i = 1 and u = 0.5. At f = 1 the min keeps i on the last segment with u =
    // 1, so points[i + 1] stays in range.
    const int i = std::min(static_cast<int>(s), segs - 1);
    const float u = s - i;
    const Vector3& p1 = points[i];
    const Vector3& p2 = points[i + 1];
    // The end segments lack an outer neighbour, so one is extrapolated in a straight line: points
    // at x = 0 and 10 give p0 at x = -10.
    const Vector3 p0 = i > 0 ? points[i - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = i + 2 <= segs ? points[i + 2] : p2 * 2.0f - p1;
    const Vector3 p = CatmullRom(p0, p1, p2, p3, u);
    return local ? transform()->TransformPoint(p) : p;
}

Quaternion CameraPathAnimator::RotationAt(float f) const {
    // Per-point angles count only when there is exactly one per point; a single entry applies to
    // the whole path, and other sizes fall through to facing along it.
    if (rotations.size() >= 2 && rotations.size() == points.size()) {
        const int segs = static_cast<int>(rotations.size()) - 1;
        const float s = Mathf::Clamp01(f) * segs;
        const int i = std::min(static_cast<int>(s), segs - 1);
        const Quaternion q = Quaternion::Slerp(Quaternion::Euler(rotations[i]),
                                               Quaternion::Euler(rotations[i + 1]), s - i);
        return local ? transform()->rotation() * q : q;
    }
    if (rotations.size() == 1) {
        const Quaternion q = Quaternion::Euler(rotations[0]);
        return local ? transform()->rotation() * q : q;
    }
    // Face along the path.
    Vector3 a = PositionAt(std::max(0.0f, f - 0.01f)), b = PositionAt(std::min(1.0f, f + 0.01f));
    Vector3 d = b - a;
    // Coinciding samples give no direction to look in, so this object's own rotation is used
    // instead.
    return d.sqrMagnitude() > 1e-10f ? Quaternion::LookRotation(d) : transform()->rotation();
}

void CameraPathAnimator::Apply() {
    Transform* t = target ? target.get() : transform();
    const float e = Eased(percentage);
    t->SetPositionAndRotation(PositionAt(e), RotationAt(e));
    if (fieldOfViews.size() == points.size() && fieldOfViews.size() >= 2)
        if (auto* cam = t->gameObject()->GetComponent<Camera>()) {
            const int segs = static_cast<int>(fieldOfViews.size()) - 1;
            const float s = e * segs;
            const int i = std::min(static_cast<int>(s), segs - 1);
            cam->fieldOfView = Mathf::Lerp(fieldOfViews[i], fieldOfViews[i + 1], s - i);
        }
}

void CameraPathAnimator::Play() {
    if (points.size() < 2) {
        Log::Warning("CameraPathAnimator on '" + gameObject()->name +
                     "': needs at least 2 points to play");
        return;
    }
    isPlaying = true;
}

void CameraPathAnimator::Pause() {
    isPlaying = false;
}

void CameraPathAnimator::Seek(float f) {
    percentage = Mathf::Clamp01(f);
    // Without points, PositionAt would return this object's position and Apply would pull the
    // target there, so only the progress is stored.
    if (!points.empty()) Apply();
}

void CameraPathAnimator::Start() {
    if (playOnStart) Play();
}

void CameraPathAnimator::Update() {
    if (!isPlaying) return;
    const float before = percentage;
    // A duration of zero or less finishes the path in one update.
    percentage = duration > 0 ? percentage + Time::deltaTime() / duration : 1.0f;
    // Looping keeps the overshoot so timing does not drift: 1.03 becomes 0.03.
    if (percentage >= 1.0f) percentage = loop ? percentage - 1.0f : 1.0f;
    Apply();
    const float after = percentage;
    for (size_t i = 0; i < eventFractions.size(); ++i) {
        const float f = eventFractions[i];
        // The start is excluded and the end included, so adjoining updates do not fire one event
        // twice. After a wrap from 0.98 to 0.03, fractions above 0.98 or up to 0.03 count as
        // crossed.
        const bool crossed =
            after >= before ? (f > before && f <= after) : (f > before || f <= after);
        if (!crossed) continue;
        // The target and method lists may be shorter than eventFractions; a missing target means
        // this object, and a missing method sends nothing.
        GameObject* to =
            i < eventTargets.size() && eventTargets[i] ? eventTargets[i].get() : gameObject();
        if (i < eventMethods.size() && !eventMethods[i].empty()) to->SendMessage(eventMethods[i]);
    }
    // Stopping comes after the event loop, so an event at fraction 1 still fires on the final
    // update.
    if (!loop && percentage >= 1.0f) isPlaying = false;
}

} // namespace engine

ENGINE_REGISTER_TYPE_NAMED(CameraPathAnimator, engine::CameraPathAnimator, engine::Behaviour) {
    using engine::CameraPathAnimator;
    type.field("target", &CameraPathAnimator::target)
        .field("points", &CameraPathAnimator::points)
        .field("rotations", &CameraPathAnimator::rotations)
        .field("fieldOfViews", &CameraPathAnimator::fieldOfViews)
        .field("local", &CameraPathAnimator::local)
        .field("duration", &CameraPathAnimator::duration)
        .field("easing", &CameraPathAnimator::easing)
        .field("playOnStart", &CameraPathAnimator::playOnStart)
        .field("loop", &CameraPathAnimator::loop)
        .field("eventFractions", &CameraPathAnimator::eventFractions)
        .field("eventTargets", &CameraPathAnimator::eventTargets)
        .field("eventMethods", &CameraPathAnimator::eventMethods)
        .field("isPlaying", &CameraPathAnimator::isPlaying)
        .field("percentage", &CameraPathAnimator::percentage)
        .method("Play", &CameraPathAnimator::Play)
        .method("Pause", &CameraPathAnimator::Pause)
        .method("Seek", &CameraPathAnimator::Seek);
}
