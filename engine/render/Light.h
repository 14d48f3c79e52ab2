#pragma once
// A light source. The renderer lights the scene with the first enabled directional light (the
// sun), shining along its object's forward axis, plus RenderSettings::ambientLight.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

/// A light on a game object; only directional lights take part in drawing.
class Light : public Behaviour {
  public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.956f, 0.839f, 1.0f};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

    /// The first enabled directional light of an active object, or null.
    static Light* sun();
    static const std::vector<Light*>& all();

  private:
    bool listed_ = false;
};

} // namespace engine
