/*
 * Turns a held press on a knob into per-frame movement of a character. Awake measures the travel
 * and the rest position that Update needs for clamping and scaling; OnPointerDown only sets a
 * flag, which Update reads together with the button state. Deflection is taken from the knob's
 * position, not the pointer's, so the knob's easing carries over to the character.
 */
#include "controls/JoystickNew.h"

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "levelrun/NumberText.h"

using namespace engine;

namespace {
void SetPresent(Transform* chare, int value) {
    if (!chare) return;
    if (auto* anim = chare->gameObject()->GetComponent<Animator>())
        anim->SetInteger("Present", value);
}
} // namespace

void JoystickNew::Awake() {
    if (auto* rt = GetComponent<RectTransform>()) {
        const Rect r = rt->rect();
        // The right edge in the rectangle's own coordinates: with a centred pivot and a width of
        // 200, x is -100 and the travel is 100.
        Radious = r.x + r.width;
    }
    if (button) initPos = button->transform()->position();
    Log::Info(NumberText::Float(Radious));
    Log::Info(NumberText::Float(initPos.x) + ", " + NumberText::Float(initPos.y));
    if (Radious <= 0)
        Log::Error("JoystickNew on " + gameObject()->name +
                   ": its rectangle has no right half, so the stick has no travel; give it a "
                   "width with a centred pivot");
}

void JoystickNew::OnPointerDown(int, Vector2) {
    active = true;
}

void JoystickNew::Update() {
    GameObject* knob = button.live();
    if (!knob) return;
    Transform* kt = knob->transform();
    const float blend = 50.0f * Time::deltaTime();
    Transform* chare = Chare.live();
    // The flag keeps a press that began elsewhere from moving the stick; the travel test keeps the
    // divisions below away from zero.
    if (Input::GetMouseButton(0) && active && Radious > 0) {
        const Vector2 p = Input::mousePosition();
        const Vector3 target{Mathf::Clamp(p.x, initPos.x - Radious, initPos.x + Radious),
                             Mathf::Clamp(p.y, initPos.y - Radious, initPos.y + Radious),
                             kt->position().z};
        kt->setPosition(Vector3::Lerp(kt->position(), target, blend));
        const Vector3 k = kt->position();
        xValue = (k.x - initPos.x) / Radious;
        yValue = (initPos.y - k.y) / Radious;
        // The axes cross here: a knob 50 pixels above rest with a travel of 100 gives yValue -0.5,
        // so the character moves -0.025 along x.
        const Vector3 move = Vector3{yValue, 0, xValue} * 0.05f;
        if (chare) {
            chare->setPosition(chare->position() + move);
            // A centred stick has no direction to face.
            if (move.sqrMagnitude() > 0) chare->setRotation(Quaternion::LookRotation(move));
        }
        SetPresent(chare, 1);
    } else {
        kt->setPosition(Vector3::Lerp(kt->position(), initPos, blend));
        // Disarmed on release, so the next drag needs a new OnPointerDown.
        active = false;
        SetPresent(chare, 2);
    }
}

ENGINE_REGISTER_TYPE(JoystickNew, engine::Behaviour) {
    type.field("button", &JoystickNew::button)
        .field("initPos", &JoystickNew::initPos)
        .field("Radious", &JoystickNew::Radious)
        .field("Chare", &JoystickNew::Chare)
        .field("xValue", &JoystickNew::xValue)
        .field("yValue", &JoystickNew::yValue)
        .field("active", &JoystickNew::active);
}
