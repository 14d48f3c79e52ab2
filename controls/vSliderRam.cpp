/*
 * Turns touches and the mouse into a thumb height and that height into `outputValue`. `OnEnable`
 * sizes the textures and derives the thumb's range from the track; `Update` then applies the brake
 * button first and the touches second. Both ways of moving the thumb end in `Recompute`, which
 * reads the value back from the thumb's position, so the thumb itself holds the state. The rounded
 * value and the braking flag are static and shared by all sliders.
 */
#include "controls/vSliderRam.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/ScreenTexture.h"
#include "levelrun/NumberText.h"

#include <cmath>

using namespace engine;

int vSliderRam::TrainSpeedValue = 0;
bool vSliderRam::isBraking = false;

void vSliderRam::OnEnable() {
    CanBrakeSound = true;
    if (GameObject* g = GameObject::Find("SliderValue"))
        if (auto* t = g->GetComponent<ScreenText>()) t->text.clear();
    const int w = Screen::width(), h = Screen::height();
    // Integer arithmetic from the 1280 x 800 screen the layout was drawn for.
    auto size = [](const Ref<ScreenTexture>& t, int pw, int ph) {
        if (!t) return;
        t->pixelInset.width = static_cast<float>(pw);
        t->pixelInset.height = static_cast<float>(ph);
    };
    // Multiplying before dividing keeps the integer result: at a width of 1920, 1920 * 102 / 1280
    // = 153, while 102 / 1280 alone would be 0.
    size(SliderBG, w * 102 / 1280, h * 358 / 800);
    size(ZoomSliderTempBg, w * 102 / 1280, h * 358 / 800);
    size(SliderThumb, w * 140 / 1280, h * 88 / 800);
    size(BrakeBtn, w * 88 / 1280, h * 88 / 800);
    if (SliderBG) {
        // Read only after the sizes above are set, since the range follows from the resized track.
        BounderyRect = SliderBG->GetScreenRect();
        const float fh = static_cast<float>(h);
        const float thumbH = SliderThumb ? SliderThumb->pixelInset.height : 0.0f;
        minY = BounderyRect.y / fh;
        // The thumb's height is taken off so that its upper edge stops at the track's top. With a
        // height of 800, a track from 200 to 558 and a thumb of 88, the range is 0.25 to 0.5875.
        maxY = (BounderyRect.y + BounderyRect.height) / fh - thumbH / fh;
    }
    Log::Info(NumberText::Float(minY));
    outputValue = minLimit;
}

void vSliderRam::Recompute() {
    if (!SliderThumb || maxY == minY) return; // a zero-height track has no value range
    const float y = SliderThumb->transform()->position().y;
    // With a range of 0.25 to 0.5875 and limits 0 and 100, a thumb at 0.41875 is halfway and gives
    // 50.
    outputValue = minLimit + (y - minY) / (maxY - minY) * (maxLimit - minLimit);
}

void vSliderRam::Update() {
    // Published before input is handled, so a thumb moved in this frame shows up here in the next
    // one.
    TrainSpeedValue = static_cast<int>(std::lround(outputValue));
    const Vector2 pointer = Input::mousePosition();
    const bool onBrake = BrakeBtn && BrakeBtn->HitTest(pointer);
    if (Input::GetMouseButtonDown(0) && onBrake && CanBrakeSound) {
        CanBrakeSound = false;
        const Camera* cam = Camera::main();
        AudioSource::PlayClipAtPoint(Assets::Load<AudioClip>("BRAKE"),
                                     cam ? cam->transform()->position() : Vector3{});
        // Invoked by name, so the string has to match the method registered at the end of the
        // file.
        Invoke("CanBrakeSound1", 6.0f);
    }
    if (Input::GetMouseButton(0) && onBrake && SliderThumb) {
        Transform* t = SliderThumb->transform();
        const Vector3 p = t->position();
        // At 60 frames per second this covers a twelfth of the remaining way per frame, so the
        // thumb slows as it nears the bottom.
        t->setPosition(Vector3::Lerp(p, {p.x, minY, 25}, 5.0f * Time::deltaTime()));
        isBraking = true;
        Recompute();
    }
    // Only the release clears `isBraking`; a held pointer that slides off the button leaves it
    // set.
    if (Input::GetMouseButtonUp(0)) {
        canMove = false;
        isBraking = false;
    }
    const int touches = Input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (SliderThumb && SliderThumb->HitTest(touch.position)) {
            touchid = i;
            canMove = true;
        }
        // The wider area only chooses the touch and does not start a move. A finger that began on
        // the thumb can therefore slip off it and keep control.
        if (ZoomSliderTempBg && ZoomSliderTempBg->HitTest(touch.position)) touchid = i;
    }
    // `touchid` is an index from an earlier frame and may be past the end once fingers have
    // lifted.
    if (canMove && touchid < touches) {
        const Touch& touch = Input::GetTouch(touchid);
        moveThumb({touch.position.x / static_cast<float>(Screen::width()),
                   touch.position.y / static_cast<float>(Screen::height())});
        if (touch.phase == TouchPhase::Ended) canMove = false;
    }
}

void vSliderRam::CanBrakeSound1() {
    CanBrakeSound = true;
}

void vSliderRam::moveThumb(Vector2 TouchPos) {
    if (SliderThumb) {
        Transform* t = SliderThumb->transform();
        t->setPosition({t->position().x, Mathf::Clamp(TouchPos.y, minY, maxY), 25});
    }
    if (OutPutValueText) {
        Transform* t = OutPutValueText->transform();
        t->setPosition(
            {t->position().x, Mathf::Clamp(TouchPos.y + 0.046f, minY + 0.042f, maxY + 0.042f), 25});
    }
    // Must follow the move, because the value is read from the thumb's new position and not from
    // `TouchPos`.
    Recompute();
}

ENGINE_REGISTER_TYPE(vSliderRam, engine::Behaviour) {
    type.field("SliderBG", &vSliderRam::SliderBG)
        .field("SliderThumb", &vSliderRam::SliderThumb)
        .field("BrakeBtn", &vSliderRam::BrakeBtn)
        .field("ThumbPos", &vSliderRam::ThumbPos)
        .field("minY", &vSliderRam::minY)
        .field("maxY", &vSliderRam::maxY)
        .field("canMove", &vSliderRam::canMove)
        .field("min", &vSliderRam::min)
        .field("max", &vSliderRam::max)
        .field("output", &vSliderRam::output)
        .field("minLimit", &vSliderRam::minLimit)
        .field("maxLimit", &vSliderRam::maxLimit)
        .field("outputValue", &vSliderRam::outputValue)
        .field("touchid", &vSliderRam::touchid)
        .field("ZoomSlidebgClicking", &vSliderRam::ZoomSlidebgClicking)
        .field("ZoomSliderTempBg", &vSliderRam::ZoomSliderTempBg)
        .field("OutPutValueText", &vSliderRam::OutPutValueText)
        .field("TrainSpeedValue", &vSliderRam::TrainSpeedValue)
        .field("CanBrakeSound", &vSliderRam::CanBrakeSound)
        .field("isBraking", &vSliderRam::isBraking)
        .method("CanBrakeSound1", &vSliderRam::CanBrakeSound1)
        .method("moveThumb", &vSliderRam::moveThumb);
}
