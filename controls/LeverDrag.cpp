/*
 * Turns the primary pointer into a signed drag offset along one screen axis; the state stays in
 * the fields between frames, so the caller calls once per frame and reads `direction` afterwards.
 */
#include "controls/LeverDrag.h"

#include "controls/ControlLinks.h"
#include "engine/core/Input.h"
#include "engine/math/Mathf.h"
#include "levelrun/TrainController.h"

using namespace engine;

bool LeverDrag::FollowFinger(const Camera* cam, const std::string& name, Axis axis,
                             bool liftOnlyWhileDragging) {
    const Vector2 p = Input::mousePosition();
    const float at = axis == Axis::Horizontal ? p.x / static_cast<float>(Screen::width())
                                              : p.y / static_cast<float>(Screen::height());
    bool started = false;
    if (Input::GetMouseButtonDown(0)) {
        if (ControlLinks::PointerHits(cam, name)) {
            direction = 0;
            dragging = true;
            firstPos = curPos = at;
            TrainController::mouseOverUI = true;
            started = true;
        }
    } else if (Input::GetMouseButton(0) && dragging) {
        curPos = at;
        direction = curPos - firstPos;
        // Moved only after `direction` is taken: a finger at 0.60 with the anchor at 0.50 gives
        // 0.10, then the anchor becomes 0.5001.
        firstPos = Mathf::Lerp(firstPos, curPos, 0.001f);
    }
    // Tested apart from the press, so a press and lift within one frame still ends the drag.
    if (Input::GetMouseButtonUp(0) && (dragging || !liftOnlyWhileDragging)) {
        direction = 0;
        dragging = false;
        TrainController::mouseOverUI = false;
    }
    return started;
}
