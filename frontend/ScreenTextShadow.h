#pragma once
// A drop shadow for a legacy screen text (engine::ScreenText): the ScreenText on this object
// shows the source's text, size, anchor and offset, shifted down and to the right by a tenth
// of the font size and drawn just before it, so light text stays readable over light scenery
// (the free-gift countdown over the garage floor and the platforms). The shadow's colour is
// its own ScreenText's colour (content sets it).
#include "engine/core/Component.h"

namespace engine {
class ScreenText;
}

/// Drop shadow of a screen text (see the file comment).
class ScreenTextShadow : public engine::Behaviour {
  public:
    /// The text to shadow (not owned; a missing one hides nothing and shows nothing).
    engine::Ref<engine::ScreenText> source;
    /// Copies the source late in the frame, before the GUI pass lists the screen texts: the
    /// shadow then draws the words, size and place its source draws in the same frame (a
    /// source scaled in the GUI pass draws that size from the next frame on, and so does this).
    void LateUpdate() override;
};
