#pragma once
// Flies a target (usually a camera) along a designer-made path.
//
// The path is a list of control points (world positions) with, per point, the Euler angles
// the target faces there and optionally a field of view. Positions follow a Catmull-Rom
// spline through every point; rotations are interpolated spherically between neighbouring
// points. `duration` is the time of the whole path in scaled seconds; `easing` shapes the
// progress (0 linear, 1 ease in-out, 2 ease out, 3 ease in).
//
// Events: when progress crosses `eventFractions[i]` while playing, the message
// `eventMethods[i]` is sent to `eventTargets[i]` (content uses this to show a button when the
// camera reaches a platform). Seeking never fires events.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace engine {

class CameraPathAnimator : public Behaviour {
  public:
    Ref<Transform> target;           // what moves; defaults to this object's transform
    std::vector<Vector3> points;     // world positions (see `local`), at least 2
    std::vector<Vector3> rotations;  // Euler angles per point (may be empty: face along the path)
    std::vector<float> fieldOfViews; // per point (may be empty: leave the camera's lens alone)
    // Points and rotations are in this object's own space, so the path travels with its
    // parent (a path on a train plays at whichever station the train stands); `target` must
    // then be another object.
    bool local = false;
    float duration = 5.0f;
    int easing = 1;
    bool playOnStart = false;
    bool loop = false;
    std::vector<float> eventFractions;
    std::vector<Ref<GameObject>> eventTargets;
    std::vector<std::string> eventMethods;

    bool isPlaying = false;
    float percentage = 0.0f; // progress 0..1 along the path (before easing)

    /// Runs the animation from its current position.
    void Play();
    void Pause();
    /// Moves to a fraction of the path (0 = start, 1 = end) and places the target there.
    void Seek(float fraction);
    /// Pose at a fraction of the path (after easing).
    Vector3 PositionAt(float fraction) const;
    Quaternion RotationAt(float fraction) const;

    void Start() override;
    void Update() override;

  private:
    void Apply();
    float Eased(float t) const;
};

} // namespace engine
