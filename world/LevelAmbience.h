#pragma once
// A level's light mood that the sky does not set: the ambient light, the fog's density and the
// colour a camera clears to behind the dome. While enabled it writes them into RenderSettings;
// when disabled it puts back what was there, so the front-end scenes after a night level keep
// their own light. Whether fog is drawn at all stays the level controller's frame-rate decision,
// and the sun colours the fog.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

/// Ambient light and fog density of a level (see file comment).
class LevelAmbience : public engine::Behaviour {
  public:
    engine::Color ambientLight{0.36f, 0.38f, 0.42f, 1.0f};
    /// Exponential-squared fog density per metre (0.002 a clear haze, 0.012 thick fog).
    float fogDensity = 0.002f;
    /// Colour of the sky behind the dome (overhead, horizon), seen only where the dome ends.
    engine::Color skyColor{0.32f, 0.52f, 0.86f, 1.0f};
    engine::Color horizonColor{0.78f, 0.86f, 0.94f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool saved_ = false;
    engine::Color oldAmbient_, oldSky_, oldHorizon_;
    float oldDensity_ = 0;
    int oldMode_ = 0;
};
