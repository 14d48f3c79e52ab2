#pragma once
// The persistent full-screen fade that covers scene changes. The first fader survives every
// scene load; a second one brought by a later scene destroys its own object when it wakes.
// Callers check `instance` first: the fader may be absent (a scene opened directly).
#include "engine/core/Component.h"

namespace engine {
class Image;
}

/// Full-screen black fade, 0.8 s each way.
class SceneFader : public engine::Behaviour {
  public:
    /// Full-screen image drawn over everything.
    engine::Ref<engine::Image> Fader;
    /// The one fader; absent until the first one wakes.
    static engine::Ref<SceneFader> instance;

    void Awake() override;
    /// fade = true: from black to the scene; false: from the scene to black. 0.8 s.
    void FadeIn(bool fade);
    /// Per-step callback of the fade: the image becomes black with opacity `alpha`.
    void ChangeAlpha(float alpha);
};
