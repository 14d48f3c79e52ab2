#include "controls/SpeedNeedle.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/TextMesh.h"
#include "levelrun/TrainSelfControll.h"

#include <charconv>
#include <cmath>
#include <string_view>

using namespace engine;

namespace {
// Speed units the cab dial's full sweep stands for.
constexpr float kDialRange = 300.0f;
} // namespace

float SpeedNeedle::ClampAngle(float angle, float lo, float hi) {
    return Mathf::Clamp(std::fmod(angle, 360.0f), lo, hi);
}

int SpeedNeedle::ShownSpeed(float curSpeed, float maxSpeed) {
    const float shown = curSpeed >= maxSpeed - 1 ? maxSpeed : curSpeed;
    // A non-finite or absurd value must not reach the integer conversion.
    if (!(std::fabs(shown) < 1e9f)) return 0;
    return static_cast<int>(shown);
}

void SpeedNeedle::WriteSpeed(std::string& text, float curSpeed, float maxSpeed) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, ShownSpeed(curSpeed, maxSpeed));
    const std::string_view digits(buf, static_cast<size_t>(res.ptr - buf));
    if (text != digits) text.assign(digits);
}

float SpeedNeedle::BlendFactor() {
    return 6.0f * Time::smoothDeltaTime();
}

void SpeedNeedle::OnEnable() {
    Scon = TrainSelfControll::instance;
    if (!hasOriginal) {
        originalRotation = transform()->localRotation();
        hasOriginal = true;
    }
}

void SpeedNeedle::Update() {
    // The train may be created after the gauge (or replaced); take it when it exists.
    if (!Scon) Scon = TrainSelfControll::instance;
    const TrainSelfControll* scon = Scon.live();
    if (!scon) return;
    // Held at the dial's end first: taken modulo 360 alone, a speed of a full turn or more
    // (450 on a 240° dial) would swing the needle back towards 0.
    rotValue = Mathf::Clamp((max - min) * scon->CurSpeed / kDialRange, min, max);
    rotValue = ClampAngle(rotValue, min, max);
    if (std::isnan(rotValue)) rotValue = min;
    const Quaternion goal = originalRotation * Quaternion::AngleAxis(rotValue, Vector3::forward());
    transform()->setLocalRotation(
        Quaternion::Slerp(transform()->localRotation(), goal, BlendFactor()));
    if (TextMesh* t = SpeedText.live()) WriteSpeed(t->text, scon->CurSpeed, scon->MaxSpeed);
}

ENGINE_REGISTER_TYPE(SpeedNeedle, engine::Behaviour) {
    type.field("originalRotation", &SpeedNeedle::originalRotation)
        .field("min", &SpeedNeedle::min)
        .field("max", &SpeedNeedle::max)
        .field("rotValue", &SpeedNeedle::rotValue)
        .field("SpeedText", &SpeedNeedle::SpeedText)
        .field("Scon", &SpeedNeedle::Scon)
        .method("ClampAngle", &SpeedNeedle::ClampAngle);
}
