/*
 * Moves a thumb sideways under a finger or a held key and turns its distance from rest into branch
 * requests on the level controller. OnEnable records the rest position and the rectangle, and
 * Measure renews them when the screen size changes. The pointer callbacks only switch the press on
 * and off; Update does the moving, and springs the thumb back once the press is over. The clamp
 * and the requests both rely on measurements from the current screen.
 */
#include "controls/TurnSlider.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "levelrun/TrainController.h"

#include <algorithm>

using namespace engine;

float TurnSlider::OutputValue = 0;

Rect TurnSlider::GetScreenRect(RectTransform* rectTransform, Canvas* canvas) {
    if (!rectTransform) return {0, 0, 0, 0};
    Vector3 corners[4];
    rectTransform->GetWorldCorners(corners);
    Camera* cam = nullptr;
    // On an overlay canvas the world corners already are screen pixels, so no camera is used.
    // Other canvases try their own camera first, then the event camera; with neither, the corners
    // pass through unprojected.
    if (canvas && canvas->renderMode != RenderMode::ScreenSpaceOverlay) {
        cam = canvas->worldCamera.live();
        if (!cam) cam = canvas->eventCamera();
    }
    auto toScreen = [cam](const Vector3& p) { return cam ? cam->WorldToScreenPoint(p) : p; };
    Vector3 a = toScreen(corners[1]); // top left
    Vector3 b = toScreen(corners[3]); // bottom right
    const float h = static_cast<float>(Screen::height());
    // On a screen 1080 pixels high, a corner at y 300 from the bottom becomes 780 from the top.
    a.y = h - a.y;
    b.y = h - b.y;
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void TurnSlider::OnEnable() {
    OutputValue = 0;
    if (Thumb)
        initPos = pos = Thumb->transform()->position();
    else
        Log::Error("TurnSlider on " + gameObject()->name +
                   ": Thumb is not set; point it at the slider's thumb object");
    MyRect = GetScreenRect(GetComponent<RectTransform>(), canvas.live());
    // Needs `initPos` from above. Measure turns this local point back into a position after the
    // layout has changed.
    restLocal_ = transform()->InverseTransformPoint(initPos);
    screenW_ = Screen::width();
    screenH_ = Screen::height();
}

void TurnSlider::Measure() {
    // The rest position follows the slider in its own space, which the canvas scales with the
    // screen; the thumb may be away from rest (held or springing back), so it is not read.
    MyRect = GetScreenRect(GetComponent<RectTransform>(), canvas.live());
    initPos = transform()->TransformPoint(restLocal_);
    screenW_ = Screen::width();
    screenH_ = Screen::height();
}

void TurnSlider::Update() {
    GameObject* thumb = Thumb.live();
    if (!thumb) return;
    Transform* t = thumb->transform();
    // Comes before the spring and the clamp, so both work with the current screen's values.
    if (Screen::width() != screenW_ || Screen::height() != screenH_) Measure();
    if (!Dragging) {
        const Vector3 p = t->position();
        // At a frame time of 0.02 the blend is 0.2, so a gap of 100 pixels shrinks to 80. A thumb
        // already at rest is not written.
        if (p != initPos) t->setPosition(Vector3::Lerp(p, initPos, 10.0f * Time::deltaTime()));
        return;
    }
    TrainController* tc = TrainController::instance.live();
    const float half = static_cast<float>(Screen::width()) / 2;
    // The rectangle's width may be negative only through broken content; clamp either way.
    const float lo = std::min(MyRect.x, MyRect.x + MyRect.width);
    const float hi = std::max(MyRect.x, MyRect.x + MyRect.width);
    // Only x changes; y and z stay as the thumb has them. Without a level controller the thumb
    // still moves, but nothing is requested.
    const auto moveThumb = [&](float x) {
        pos = t->position();
        pos.x = Mathf::Clamp(x, lo, hi);
        t->setPosition(pos);
        if (!tc) return;
        // With rest at x 200, 206 requests right and 194 left. From 195 to 205 neither flag is
        // touched, so a request made earlier in the hold stands.
        if (pos.x > initPos.x + 5) {
            tc->LeftTurn = false;
            tc->RightTurn = true;
        } else if (pos.x < initPos.x - 5) {
            tc->LeftTurn = true;
            tc->RightTurn = false;
        }
    };
    // A key hold takes precedence over touches. It works only during a press, because the branch
    // for a released slider has returned by now.
    if (keySide != 0) return moveThumb(keySide > 0 ? hi : lo);
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch& touch = Input::GetTouch(i);
        // Touches in the right half belong to other controls or the view. If several are in the
        // left half, each moves the thumb in turn and the last one decides where it stands.
        if (touch.position.x >= half) continue;
        moveThumb(touch.position.x);
    }
}

void TurnSlider::OnPointerDown(int, Vector2) {
    TrainController* tc = TrainController::instance.live();
    // On level 2 the press also dismisses the turn help and sets time to its normal rate, whether
    // or not the help object exists.
    if (tc && tc->CurLevel == 2) {
        if (GameObject* help = tc->TurnHelp.live()) help->SetActive(false);
        Time::setTimeScale(1);
    }
    Log::Debug("Down");
    Dragging = true;
    // Keeps TouchDragControll from turning the same finger's moves into a look around the cab.
    TrainController::mouseOverUI = true;
}

void TurnSlider::OnPointerUp(int, Vector2) {
    Log::Debug("Up");
    Dragging = false;
    // Otherwise the next finger press would send the thumb to the key's end instead of following
    // the touch.
    keySide = 0;
    // Cleared here because Update, once the slider is released, only moves the thumb and leaves
    // the requests alone.
    if (TrainController* tc = TrainController::instance.live())
        tc->LeftTurn = tc->RightTurn = false;
    TrainController::mouseOverUI = false;
}

ENGINE_REGISTER_TYPE(TurnSlider, engine::Behaviour) {
    type.field("Thumb", &TurnSlider::Thumb)
        .field("canvas", &TurnSlider::canvas)
        .field("initPos", &TurnSlider::initPos)
        .field("Dragging", &TurnSlider::Dragging)
        // x, y, width, height
        .property<Vector4>(
            "MyRect",
            [](TurnSlider& s) {
                // Returned by value, so changing the vector does not change the slider's
                // rectangle.
                return Vector4{s.MyRect.x, s.MyRect.y, s.MyRect.width, s.MyRect.height};
            })
        .field("OutputValue", &TurnSlider::OutputValue)
        .field("pos", &TurnSlider::pos)
        .field("keySide", &TurnSlider::keySide);
}
