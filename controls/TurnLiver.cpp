/*
 * Turns a horizontal drag, or a direct Throw, into a lever pose and a branch request on the level
 * controller. Both ways end in Apply, which keeps the pose, the two request flags and the level-2
 * prompt in step. Update takes the drag state from LeverDrag::FollowFinger and acts on
 * `direction`; ResetTurnLiver undoes the pose and the requests.
 */
#include "controls/TurnLiver.h"

#include "controls/ControlLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

using namespace engine;

namespace {
// On level 2 a throw closes the in-cab turn prompt.
void CloseTurnPrompt(TrainController& tc) {
    // Apply runs on each frame of a held throw, so the prompt is closed only while it is showing.
    TrainSelfControll* scon = tc.Scon.live();
    if (tc.CurLevel == 2 && scon && scon->CanShowHelp && scon->TurnHelp &&
        scon->TurnHelp->activeSelf())
        scon->TurnHelper3D(false);
}
} // namespace

void TurnLiver::OnEnable() {
    Controller = TrainController::instance;
}

void TurnLiver::Update() {
    TrainController* tc = Controller.live();
    if (!tc) {
        // The lever may wake before the level controller; look again.
        Controller = TrainController::instance;
        tc = Controller.live();
        if (!tc) return;
    }
    // Looked for only while the pointer is down (see Break3D::Update).
    if (!Cam && Input::GetMouseButton(0)) Cam = Ref<Camera>(ControlLinks::DriverCamera());
    // Called without a press too, because holding and lifting are also handled there. It must come
    // before the tests of `direction`, which it updates.
    FollowFinger(ControlLinks::CabPressCamera(Cam.live(), tc), gameObject()->name,
                 Axis::Horizontal);
    // A press at 0.50 moved to 0.505 stays inside the dead zone; at 0.52 it throws right. A lift
    // sets `direction` to 0, so neither branch runs and the last throw stands.
    if (direction > 0.01f)
        Apply(*tc, 1);
    else if (direction < -0.01f)
        Apply(*tc, -1);
}

// Both flags are written each time, so a throw to one side withdraws the request for the other.
void TurnLiver::Apply(TrainController& tc, int side) {
    if (side > 0) {
        Log::Debug("right");
        transform()->setLocalRotation(Quaternion::Euler(0, 0, -40));
        tc.LeftTurn = false;
        tc.RightTurn = true;
    } else {
        Log::Debug("Left");
        tc.LeftTurn = true;
        tc.RightTurn = false;
        transform()->setLocalRotation(Quaternion::Euler(0, 0, 40));
    }
    CloseTurnPrompt(tc);
}

void TurnLiver::Throw(int side) {
    if (!Controller) Controller = TrainController::instance;
    TrainController* tc = Controller.live();
    // Zero has to stop here, since Apply takes every value not above 0 as left.
    if (!tc || side == 0) return;
    Apply(*tc, side);
}

void TurnLiver::ResetTurnLiver() {
    Log::Info("ResetTurnLiver");
    // Done before the controller is looked up, so the lever returns to the middle even without
    // one.
    transform()->setLocalRotation(Quaternion::identity());
    if (!Controller) Controller = TrainController::instance;
    if (TrainController* tc = Controller.live()) tc->LeftTurn = tc->RightTurn = false;
}

ENGINE_REGISTER_TYPE(TurnLiver, engine::Behaviour) {
    type.field("Cam", &TurnLiver::Cam)
        .field("dragging", &TurnLiver::dragging)
        .field("direction", &TurnLiver::direction)
        .field("firstPos", &TurnLiver::firstPos)
        .field("curPos", &TurnLiver::curPos)
        .field("Controller", &TurnLiver::Controller)
        .method("ResetTurnLiver", &TurnLiver::ResetTurnLiver)
        .method("Throw", &TurnLiver::Throw);
}
