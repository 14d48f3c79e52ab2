/*
 * Runs two independent endless loops, both begun in Start: a scale pulse that alternates two
 * methods, and a four-leg spark path. Each method starts its tweens and then uses Invoke to
 * schedule its successor after the same duration, so a leg ends as the next begins. The spark legs
 * share posX, posY and sparkMoveSpeed, which Start must set first.
 */
#include "frontend/type3Script.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "frontend/FloatText.h"
#include "frontend/UiLayout.h"

using namespace engine;

namespace {
// The axes mask limits the tween to x, so the zeros for y and z are not targets.
void MoveX(const Ref<GameObject>& go, float x, float time) {
    if (!go) return;
    Tween::MoveTo(go.get(), {x, 0, 0}, time, {.ease = EaseType::Linear, .axes = TweenAxes::X});
}
void MoveY(const Ref<GameObject>& go, float y, float time) {
    if (!go) return;
    Tween::MoveTo(go.get(), {0, y, 0}, time, {.ease = EaseType::Linear, .axes = TweenAxes::Y});
}
} // namespace

void type3Script::Start() {
    SyncLayout(gameObject());
    Vector3 p = transform()->position();
    posX = p.x;
    // Read once, so the path doesn't follow later movement. With the object at y = 2, posY is 1.1
    // and the sparks' long sides lie at 1.58 and 2.35.
    posY = p.y - 0.9f;
    std::string line = "pos::";
    AppendFloat(line, posX);
    line += "::";
    AppendFloat(line, posY);
    Log::Info(line);

    ScaleDown();
    // Replaces any value set earlier on the field. It is a duration, so a larger number slows the
    // sparks.
    sparkMoveSpeed = 1.0f;
    SparkStep1();
}

void type3Script::ScaleDown() {
    if (MGIcon) {
        Tween::ScaleTo(MGIcon.get(), {0.7f, 0.7f, 0}, 0.5f,
                       {.ease = EaseType::Linear, .axes = TweenAxes::XY});
    }
    // Outside the null check, so the pulse keeps cycling even without an icon.
    Invoke("ScaleUp", 0.5f);
}

void type3Script::ScaleUp() {
    if (MGIcon) {
        Tween::ScaleTo(MGIcon.get(), {1.0f, 1.0f, 0}, 0.5f,
                       {.ease = EaseType::Linear, .axes = TweenAxes::XY});
    }
    Invoke("ScaleDown", 0.5f);
}

// On the first pass the sparks keep the height they were placed at; only SparkStep2 brings them
// onto the rectangle.
void type3Script::SparkStep1() {
    MoveX(type3Spark1, posX - 1.18f, sparkMoveSpeed);
    MoveX(type3Spark2, posX + 1.13f, sparkMoveSpeed);
    Invoke("SparkStep2", sparkMoveSpeed);
}

void type3Script::SparkStep2() {
    MoveY(type3Spark1, posY + 0.48f, sparkMoveSpeed * 0.5f);
    MoveY(type3Spark2, posY + 0.48f, sparkMoveSpeed * 0.5f);
    Invoke("SparkStep3", sparkMoveSpeed * 0.5f);
}

// The sparks swap sides at equal height, crossing midway.
void type3Script::SparkStep3() {
    MoveX(type3Spark1, posX + 1.13f, sparkMoveSpeed);
    MoveX(type3Spark2, posX - 1.18f, sparkMoveSpeed);
    Invoke("SparkStep4", sparkMoveSpeed);
}

void type3Script::SparkStep4() {
    MoveY(type3Spark1, posY + 1.25f, sparkMoveSpeed * 0.5f);
    MoveY(type3Spark2, posY + 1.25f, sparkMoveSpeed * 0.5f);
    Invoke("SparkStep1", sparkMoveSpeed * 0.5f);
}

// Invoke gets these methods by string, so a rename must change both places.
ENGINE_REGISTER_TYPE(type3Script, engine::Behaviour) {
    type.field("type3Spark1", &type3Script::type3Spark1)
        .field("type3Spark2", &type3Script::type3Spark2)
        .field("MGIcon", &type3Script::MGIcon)
        .field("sparkMoveSpeed", &type3Script::sparkMoveSpeed)
        .field("posX", &type3Script::posX)
        .field("posY", &type3Script::posY)
        .method("ScaleDown", &type3Script::ScaleDown)
        .method("ScaleUp", &type3Script::ScaleUp)
        .method("SparkStep1", &type3Script::SparkStep1)
        .method("SparkStep2", &type3Script::SparkStep2)
        .method("SparkStep3", &type3Script::SparkStep3)
        .method("SparkStep4", &type3Script::SparkStep4);
}
