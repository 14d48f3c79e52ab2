/*
 * Turns the train's speed into an eased needle rotation and a written number, once per frame.
 * OnEnable captures the rest rotation on which Update builds its target angle. The angle clamp,
 * the blend factor and the digits come from SpeedNeedle, so a change there alters this gauge too.
 */
#include "controls/SpeedometerUI.h"

#include "controls/SpeedNeedle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levelrun/NumberText.h"
#include "levelrun/TrainSelfControll.h"

#include <cmath>

using namespace engine;

float SpeedometerUI::ClampAngle(float angle, float lo, float hi) {
    return SpeedNeedle::ClampAngle(angle, lo, hi);
}

void SpeedometerUI::OnEnable() {
    Scon = TrainSelfControll::instance;
    RT = Ref<RectTransform>(GetComponent<RectTransform>());
    // At a later enable the needle may stand turned, and taking that rotation would shift the
    // dial's zero.
    if (!hasOriginal) {
        originalRotation = transform()->localRotation();
        hasOriginal = true;
    }
}

void SpeedometerUI::Update() {
    if (!Scon) Scon = TrainSelfControll::instance;
    const TrainSelfControll* scon = Scon.live();
    if (!scon) return;
    // With a 0 to 240 dial and a top speed of 120, a speed of 60 gives 120°.
    if (scon->MaxSpeed > 0) {
        // Held at the dial's end first, so 1.5 × the top speed on a 240° dial does not wrap.
        rotValue = Mathf::Clamp((max - min) * scon->CurSpeed / scon->MaxSpeed, min, max);
        rotValue = ClampAngle(rotValue, min, max);
        // NaN compares false with both bounds and can pass a clamp; it must not reach the
        // rotation.
        if (std::isnan(rotValue)) rotValue = min;
    } else {
        // The sweep stands for the top speed; without one the needle would turn to NaN.
        rotValue = 0;
        // The flag is not cleared again here, so the message does not repeat each frame.
        if (!reportedMaxSpeed) {
            reportedMaxSpeed = true;
            Log::Error("SpeedometerUI on " + gameObject()->name + ": the train's MaxSpeed is " +
                       NumberText::Float(scon->MaxSpeed) +
                       "; set MaxSpeed above 0 on its TrainSelfControll (the needle rests at 0)");
        }
    }
    // The rotation sits on the Transform beside the rectangle (the same object).
    Transform* needle = transform();
    const Quaternion goal = originalRotation * Quaternion::AngleAxis(rotValue, Vector3::back());
    // Starts from the current rotation, so a share of the remaining gap closes: at a factor of
    // 0.1, a 90° gap shrinks by 9°.
    needle->setLocalRotation(
        Quaternion::Slerp(needle->localRotation(), goal, SpeedNeedle::BlendFactor()));
    // Written in both cases above; with a top speed of 0 and a speed of 50 it shows 0.
    if (Text* t = SpeedText.live()) {
        SpeedNeedle::WriteSpeed(t->text, scon->CurSpeed, scon->MaxSpeed);
    }
}

ENGINE_REGISTER_TYPE(SpeedometerUI, engine::Behaviour) {
    type.field("originalRotation", &SpeedometerUI::originalRotation)
        .field("min", &SpeedometerUI::min)
        .field("max", &SpeedometerUI::max)
        .field("rotValue", &SpeedometerUI::rotValue)
        .field("Scon", &SpeedometerUI::Scon)
        .field("RT", &SpeedometerUI::RT)
        .field("SpeedText", &SpeedometerUI::SpeedText)
        .method("ClampAngle", &SpeedometerUI::ClampAngle);
}
