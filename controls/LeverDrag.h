#pragma once
// The finger drag of the cab's levers (the throttle lever AccelLiver, the turn lever
// TurnLiver), one place for both: a press whose ray from the camera first hits the lever's
// collider (by object name) starts a drag at the finger's position along the lever's axis and
// marks the pointer as over a control; while the finger is held, `direction` is its offset
// from the anchor and the anchor creeps after it by 0.1 % of the gap per frame; lifting the
// finger ends the drag and clears the mark. What a drag does to the lever stays with each.
#include <string>

namespace engine {
class Camera;
}

struct LeverDrag {
    enum class Axis { Horizontal, Vertical }; // screen widths or screen heights

    bool dragging = false;
    float direction = 0; ///< finger offset from the anchor, screen fractions (right/up positive)
    float firstPos = 0;  ///< anchor, screen fractions along the axis
    float curPos = 0;    ///< finger position, screen fractions along the axis

    /// One frame of the primary pointer on the lever named `name` seen through `cam`. A lift
    /// ends the drag and clears the pointer mark always, or only while dragging with
    /// `liftOnlyWhileDragging`. True when a drag started this frame.
    bool FollowFinger(const engine::Camera* cam, const std::string& name, Axis axis,
                      bool liftOnlyWhileDragging = false);
};
