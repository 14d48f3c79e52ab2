/*
 * Shows a level's number, lock state and stars once at start, from values LevelSelection::Awake
 * writes beforehand, and then keeps the flare spinning while it is active.
 */
#include "frontend/LevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextMesh.h"

#include <string>

using namespace engine;

void LevelButton::Start() {
    const std::string num = std::to_string(LevelNum);
    if (LevelText) LevelText->text = num;
    if (LevelText2) LevelText2->text = num;
    if (LockedLook) LockedLook->SetActive(!unLocked);
    // A locked marker stops here, so its star objects keep whatever state the scene gave them.
    if (!unLocked) {
        if (GreenSignal) GreenSignal->SetActive(false);
        return;
    }
    if (GreenSignal) GreenSignal->SetActive(true);
    // With starsGot at 2, the objects at index 0 and 1 go on and index 2 goes off.
    for (size_t i = 0; i < StarImages.size(); ++i)
        if (StarImages[i]) StarImages[i]->SetActive(static_cast<int>(i) < starsGot);
}

void LevelButton::Update() {
    if (!FlareEffect || !FlareEffect->activeSelf()) return;
    Transform* t = FlareEffect->transform();
    // Pivot and axis are the flare's own position and forward direction, so it turns in place; the
    // step is per frame, not scaled by time.
    t->RotateAround(t->position(), t->forward(), -1.0f);
}

ENGINE_REGISTER_TYPE(LevelButton, engine::Behaviour) {
    type.field("LevelNum", &LevelButton::LevelNum)
        .field("starsGot", &LevelButton::starsGot)
        .field("StarImages", &LevelButton::StarImages)
        .field("GreenSignal", &LevelButton::GreenSignal)
        .field("LevelText", &LevelButton::LevelText)
        .field("LevelText2", &LevelButton::LevelText2)
        .field("unLocked", &LevelButton::unLocked)
        .field("FlareEffect", &LevelButton::FlareEffect)
        .field("LockedLook", &LevelButton::LockedLook);
}
