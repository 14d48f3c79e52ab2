/*
 * Hides its object on the first frame with a moving touch, or once the summed frame times reach
 * Seconds.
 */
#include "levelrun/prompts/TipTimeout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

void TipTimeout::OnEnable() {
    // Without this reset, a tip shown again would start with the time already used.
    shownFor = 0;
}

void TipTimeout::Update() {
    shownFor += engine::Time::deltaTime();
    bool dragged = false;
    for (int i = 0, n = engine::Input::touchCount(); i < n; ++i)
        dragged = dragged || engine::Input::GetTouch(i).phase == engine::TouchPhase::Moved;
    if (dragged || shownFor >= Seconds) gameObject()->SetActive(false);
}

ENGINE_REGISTER_TYPE(TipTimeout, engine::Behaviour) {
    type.field("Seconds", &TipTimeout::Seconds).field("shownFor", &TipTimeout::shownFor);
}
