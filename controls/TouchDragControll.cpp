/*
 * Converts a single finger's movement into look offsets and writes them to the SmoothMouseLook on
 * the same object. Each Update first eases the offsets and the anchor, then handles the touch, so
 * the easing goes on when the touch part is left early. X2/Y2 hold the finger, X1/Y1 the anchor,
 * and their difference drives the look.
 */
#include "controls/TouchDragControll.h"

#include "cameras/SmoothMouseLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "levelrun/TrainController.h"

using namespace engine;

void TouchDragControll::OnEnable() {
    mouelook = Ref<SmoothMouseLook>(GetComponent<SmoothMouseLook>());
    // A drag cut short by disabling must not go on holding the look offsets, which ease back only
    // while this is false.
    Dragging = false;
    offsetX = offsetY = 0;
}

void TouchDragControll::Update() {
    SmoothMouseLook* look = mouelook.live();
    const float dt = Time::deltaTime();
    // At a frame time of 0.02 the blend is 0.14, so an offset of 1 becomes 0.86.
    if (!Dragging && look) {
        look->offsetX = Mathf::Lerp(look->offsetX, 0.0f, 7.0f * dt);
        look->offsetY = Mathf::Lerp(look->offsetY, 0.0f, 7.0f * dt);
    }
    // At a frame time of 0.02 the anchor closes 1 % of its gap to the finger. The offsets are
    // worked out again only on a move, so the drift shows at the next one.
    X1 = Mathf::Lerp(X1, X2, 0.5f * dt);
    Y1 = Mathf::Lerp(Y1, Y2, 0.5f * dt);
    TrainController* tc = TrainController::instance.live();
    if (Input::touchCount() != 1 || !tc || tc->CurCamView != CamView::DriveView) return;
    const Touch& touch = Input::GetTouch(0);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    switch (touch.phase) {
    case TouchPhase::Began:
        Dragging = true;
        // Anchor and finger start together, so the drag begins with no offset and nothing remains
        // of the previous one.
        X1 = X2 = touch.position.x / w;
        Y1 = Y2 = touch.position.y / h;
        break;
    case TouchPhase::Moved:
        // The flag is shared with the levers and the turn slider; while it is set, a move changes
        // neither the finger position nor the offsets.
        if (TrainController::mouseOverUI) break;
        Dragging = true;
        X2 = touch.position.x / w;
        Y2 = touch.position.y / h;
        PrevPos = Vector2::Lerp(PrevPos, NextPos, 0.5f);
        NextPos = {X2, Y2};
        // A drag of 0.1 of the screen width gives 0.6; the limit of 2 is reached at a third of the
        // screen.
        offsetX = Mathf::Clamp(6.0f * (X2 - X1), -2.0f, 2.0f);
        offsetY = Mathf::Clamp(6.0f * (Y2 - Y1), -2.0f, 2.0f);
        if (look) {
            look->offsetX = offsetX;
            look->offsetY = offsetY;
        }
        break;
    case TouchPhase::Stationary:
        // Adds a little to the drift above. The look offsets are left alone, so a finger at rest
        // keeps the view turned.
        X1 = Mathf::Lerp(X1, X2, 0.05f * dt);
        Y1 = Mathf::Lerp(Y1, Y2, 0.05f * dt);
        break;
    case TouchPhase::Ended:
        Dragging = false;
        // Clearing both ends together leaves no gap for the anchor to drift across until the next
        // press.
        X1 = X2 = Y1 = Y2 = 0;
        if (!dontreset) gameObject()->SendMessage("ResetRotation");
        break;
    case TouchPhase::Canceled:
        break;
    }
}

ENGINE_REGISTER_TYPE(TouchDragControll, engine::Behaviour) {
    type.field("rotateSpeed", &TouchDragControll::rotateSpeed)
        .field("invertPitch", &TouchDragControll::invertPitch)
        .field("player", &TouchDragControll::player)
        .field("pitch", &TouchDragControll::pitch)
        .field("oRotation", &TouchDragControll::oRotation)
        .field("CurRotation", &TouchDragControll::CurRotation)
        .field("tempQ", &TouchDragControll::tempQ)
        .field("TouchPos", &TouchDragControll::TouchPos)
        .field("x", &TouchDragControll::x)
        .field("y", &TouchDragControll::y)
        .field("x1", &TouchDragControll::x1)
        .field("y1", &TouchDragControll::y1)
        .field("PrevPos", &TouchDragControll::PrevPos)
        .field("NextPos", &TouchDragControll::NextPos)
        .field("offsetX", &TouchDragControll::offsetX)
        .field("offsetY", &TouchDragControll::offsetY)
        .field("Dragging", &TouchDragControll::Dragging)
        .field("X1", &TouchDragControll::X1)
        .field("Y1", &TouchDragControll::Y1)
        .field("X2", &TouchDragControll::X2)
        .field("Y2", &TouchDragControll::Y2)
        .field("mouelook", &TouchDragControll::mouelook)
        .field("dontreset", &TouchDragControll::dontreset);
}
