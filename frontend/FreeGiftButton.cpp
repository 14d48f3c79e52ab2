#include "frontend/FreeGiftButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/FreeGiftCountDown.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void FreeGiftButton::Start() {
    Apply(Shown());
}

int FreeGiftButton::Shown() const {
    const FreeGiftCountDown* c = FreeGiftCountDown::instance.live();
    if (FreeGiftCountDown::FreeGiftWon || !c) return -1;
    // The countdown holds 10:00 as Minutes 10 / Seconds 0 and steps Seconds from 60 down; a
    // negative part (a count set up at 0:00) shows as 0 rather than a minus sign.
    float total = std::max(0.0f, c->Minutes) * 60.0f + std::max(0.0f, c->Seconds);
    return static_cast<int>(std::lround(total));
}

// Runs every frame but writes the label only when the shown second changes, so the frame cost
// is one comparison and a new text once a second.
void FreeGiftButton::Update() {
    int shown = Shown();
    if (shown != shown_) Apply(shown);
}

void FreeGiftButton::Apply(int shown) {
    shown_ = shown;
    if (Label) {
        if (shown < 0) {
            Label->text = ReadyText;
        } else {
            int s = shown % 60;
            Label->text = std::to_string(shown / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
        }
    }
    if (Face) Face->color = shown < 0 ? ReadyColor : WaitColor;
}

ENGINE_REGISTER_TYPE(FreeGiftButton, engine::Behaviour) {
    type.field("Label", &FreeGiftButton::Label)
        .field("Face", &FreeGiftButton::Face)
        .field("ReadyText", &FreeGiftButton::ReadyText)
        .field("ReadyColor", &FreeGiftButton::ReadyColor)
        .field("WaitColor", &FreeGiftButton::WaitColor);
}
