/*
 * Turns a lever in the cab into the train's throttle and keeps the two in step. The lever angle,
 * held between min and max, is the central value; dividing it by max - min gives the throttle.
 * While `enabled` is set, Update passes values both ways: an untouched lever follows the
 * controller's throttle, and a dragged one sets it. Otherwise the lever only mirrors the on-screen
 * slider, and a drag moves that slider instead. Awake must run first, because each later pose is
 * built on the rest rotation it stores. Braking ends a drag and zeroes the throttle, and grabbing
 * the lever releases the brake.
 */
#include "controls/AccelLiver.h"

#include "controls/ControlLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Slider.h"
#include "levelrun/NumberText.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include <cmath>

using namespace engine;

// Static, so these two are shared by every lever: waking or repositioning one puts them all in the
// direct mode.
float AccelLiver::AccelValue = 0;
bool AccelLiver::enabled = false;

namespace {
// The throttle of a lever angle. A lever whose range is empty (a content error reported when
// it wakes) gives no throttle rather than a division by zero reaching the wheels.
float Throttle(float angle, float lo, float hi) {
    // The angle counts from zero, not from lo: with a range of 0 to 60, an angle of 30 gives 0.5.
    return hi != lo ? angle / (hi - lo) : 0.0f;
}
} // namespace

float AccelLiver::ClampAngle(float angle, float lo, float hi) {
    // The remainder drops whole turns before the limits apply: with limits 0 and 60, an angle of
    // 370 becomes 10 and not 60. It keeps its sign, so -10 is held at 0.
    return Mathf::Clamp(std::fmod(angle, 360.0f), lo, hi);
}

void AccelLiver::Awake() {
    enabled = true;
    dragging = false;
    rotationAxis = transform()->right();
    originalRotation = transform()->localRotation();
    Controller = Ref<TrainController>(ControlLinks::GameManagerController());
    Cam = Ref<Camera>(ControlLinks::DriverCamera());
    rotationX = 0;
    if (max == min)
        Log::Error("AccelLiver on " + gameObject()->name + ": min and max are both " +
                   NumberText::Float(min) +
                   "; set max above min (the throttle is the lever angle divided by max - min)");
}

// Sets the lever to the controller's throttle in one step, without easing, and returns to the
// direct mode. Without a controller it goes to zero.
void AccelLiver::RepositionLiver() {
    if (!Controller) Controller = Ref<TrainController>(ControlLinks::GameManagerController());
    TrainController* tc = Controller.live();
    const float accel = tc ? tc->Accel : 0.0f;
    // The reverse of Throttle: 0.5 over a range of 60 is 30 degrees, and dividing again gives back
    // 0.5.
    rotationX = accel * (max - min);
    Log::Debug("Reposition" + NumberText::Float(accel));
    AccelValue = Throttle(rotationX, min, max);
    transform()->setLocalRotation(originalRotation *
                                  Quaternion::AngleAxis(rotationX, Vector3::right()));
    enabled = true;
}

void AccelLiver::FollowSlider(TrainController& tc) {
    Slider* slider = tc.AccelSlider.live();
    if (tc.CurCamView != CamView::cabinView || !slider) {
        // Leaving the cabin view ends the drag, so the lever does not go on moving when the view
        // returns.
        if (dragging) dragging = false;
        return;
    }
    if (FollowFinger(ControlLinks::CabPressCamera(Cam.live(), &tc), gameObject()->name,
                     Axis::Vertical, true) &&
        tc.Breaking)
        tc.Breaking = false; // grabbing the lever releases the brake
    if (dragging && max != min) {
        // Converts a lever step in degrees into slider units: speed 2 over a range of 60, on a
        // slider from 0 to 1, moves it by about 0.033 per frame.
        const float step = speed / (max - min) * (slider->maxValue - slider->minValue);
        // Movements within 0.02 either way count as holding still, so a resting finger does not
        // creep.
        if (direction > 0.02f)
            slider->SetValue(slider->value + step);
        else if (direction < -0.02f)
            slider->SetValue(slider->value - step);
    }
    // The lever stands at the slider's throttle.
    const float goalAngle = ClampAngle(slider->value * (max - min), min, max);
    if (goalAngle != rotationX) {
        rotationX = goalAngle;
        transform()->setLocalRotation(originalRotation *
                                      Quaternion::AngleAxis(rotationX, Vector3::right()));
    }
}

// The order matters: the lever first takes up the throttle in force, then a drag publishes its
// angle, then the brake can override both, and the finger is read last. A new angle therefore
// reaches the train one frame later.
void AccelLiver::Update() {
    TrainController* tc = Controller.live();
    if (!tc) {
        // The lever may wake before the level's "GameManager" exists; look again.
        Controller = Ref<TrainController>(ControlLinks::GameManagerController());
        tc = Controller.live();
        if (!tc) return;
    }
    if (!enabled) {
        FollowSlider(*tc);
        return;
    }
    // Looked for only while the pointer is down (see Break3D::Update).
    if (!Cam && Input::GetMouseButton(0)) Cam = Ref<Camera>(ControlLinks::DriverCamera());
    if (!dragging && !tc->Breaking && max != min) {
        // Untouched, the lever stands at the throttle, which the slider may have moved (it
        // stays on screen in a station's approach), so a grab starts from the throttle in force.
        const float angle = ClampAngle(tc->Accel * (max - min), min, max);
        // The small tolerance avoids resetting the rotation for rounding differences.
        if (std::fabs(angle - rotationX) > 0.01f) {
            rotationX = angle;
            transform()->setLocalRotation(originalRotation *
                                          Quaternion::AngleAxis(rotationX, Vector3::right()));
        }
    }
    if (dragging) {
        // The angle of the previous frame.
        AccelValue = Throttle(rotationX, min, max);
        tc->Accel = AccelValue;
    }
    if (tc->Breaking) {
        Log::Debug("Breking On");
        dragging = false;
        AccelValue = 0;
        tc->Accel = 0;
        // The angle drops to zero at once while the visible lever glides back, so a grab during
        // the glide starts from zero throttle. At 60 frames per second the glide covers about 0.3
        // of the remaining way per frame.
        rotationX = 0;
        transform()->setLocalRotation(Quaternion::Slerp(
            transform()->localRotation(), originalRotation, 18.0f * Time::smoothDeltaTime()));
    }
    if (FollowFinger(Cam.live(), gameObject()->name, Axis::Vertical) && tc->Breaking)
        tc->Breaking = false; // grabbing the lever releases the brake
    if (!dragging) return;
    if (tc->Breaking) tc->Breaking = false;
    // The step is per frame and not scaled by time, so the lever travels faster at a higher frame
    // rate.
    if (direction > 0.02f)
        rotationX += speed;
    else if (direction < -0.02f)
        rotationX -= speed;
    rotationX = ClampAngle(rotationX, min, max);
    const Quaternion goal = originalRotation * Quaternion::AngleAxis(rotationX, Vector3::right());
    // Only the picture is eased; the throttle uses rotationX, which is already at the goal.
    transform()->setLocalRotation(
        Quaternion::Slerp(transform()->localRotation(), goal, 6.0f * Time::smoothDeltaTime()));
    TrainSelfControll* scon = tc->Scon.live();
    if (tc->CurLevel == 1 && scon && scon->AccelHelp && scon->AccelHelp->activeSelf())
        scon->AccelHelper3D(false);
}

ENGINE_REGISTER_TYPE(AccelLiver, engine::Behaviour) {
    type.field("speed", &AccelLiver::speed)
        .field("dragging", &AccelLiver::dragging)
        .field("direction", &AccelLiver::direction)
        .field("rotationAxis", &AccelLiver::rotationAxis)
        .field("firstPos", &AccelLiver::firstPos)
        .field("curPos", &AccelLiver::curPos)
        .field("min", &AccelLiver::min)
        .field("max", &AccelLiver::max)
        .field("rotationX", &AccelLiver::rotationX)
        .field("originalRotation", &AccelLiver::originalRotation)
        .field("AccelValue", &AccelLiver::AccelValue)
        .field("Controller", &AccelLiver::Controller)
        .field("Cam", &AccelLiver::Cam)
        .field("enabled", &AccelLiver::enabled)
        .method("RepositionLiver", &AccelLiver::RepositionLiver)
        .method("ClampAngle", &AccelLiver::ClampAngle);
}
