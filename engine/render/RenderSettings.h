#pragma once
// Scene-wide drawing settings: distance fog, ambient light and the sky colours used when a
// camera clears to its skybox. Static, as game code expects (`RenderSettings::fog = true`).
// Reset() restores the defaults (the engine does so at shutdown; scenes set their own).
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// Global fog, ambient and sky settings read by the renderer every frame.
class RenderSettings : public Object {
  public:
    static bool fog;
    static Color fogColor;
    static FogMode fogMode;
    static float fogDensity;       // per metre, exponential modes
    static float fogStartDistance; // metres, linear mode
    static float fogEndDistance;   // metres, linear mode
    static Color ambientLight;
    /// Skybox clear: colour overhead and at the horizon (a vertical gradient).
    static Color skyColor;
    static Color horizonColor;

    static void Reset();

  private:
    RenderSettings() = default;
};

} // namespace engine
