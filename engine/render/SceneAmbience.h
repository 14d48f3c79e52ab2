#pragma once
// A scene's light mood as content: when enabled it sets RenderSettings' ambient light, sky and
// horizon colours and fog switch from its fields (a screen such as the garage carries one for
// its showroom light; levels set theirs through the sky and their own settings). It does not
// restore anything when disabled: the next scene's own settings take over.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneAmbience : public Behaviour {
  public:
    Color ambientLight{0.36f, 0.38f, 0.42f, 1.0f};
    Color skyColor{0.32f, 0.52f, 0.86f, 1.0f};
    Color horizonColor{0.78f, 0.86f, 0.94f, 1.0f};
    bool fog = false;

    void OnEnable() override;
};

} // namespace engine
