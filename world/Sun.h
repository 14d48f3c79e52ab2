#pragma once
// The sun of the analytic sky. Every frame it works out where the sun stands for the day,
// place and hour kept by the sky manager (`skydomeScript2`), puts its object there (on a
// sphere of `domeRadius` metres around the origin) turned to face the scene, and colours its
// light, the manager's sun colour and the scene fog with the sunlight left after the
// atmosphere (black once the sun is a few degrees below the horizon).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Light;
}

class skydomeScript2;

/// Solar position and sunlight colour (see file comment).
class Sun : public engine::Behaviour {
  public:
    /// The object carrying `skydomeScript2`. Not owned.
    engine::Ref<engine::GameObject> mainManager;
    /// `mainManager`'s `skydomeScript2`, taken at start.
    engine::Ref<skydomeScript2> skydomeScript;
    /// Sunlight colour after the atmosphere (r, g, b transmittance, 0..1).
    engine::Vector3 m_vColor;
    /// (dome radius in metres, azimuth in radians, altitude in radians).
    engine::Vector3 sunDirection;
    /// Unit vector towards the sun.
    engine::Vector3 sunDirection2;
    float SolarAzimuth = 0;  ///< radians
    float solarAltitude = 0; ///< radians above the horizon
    /// World position the object is moved to, metres.
    engine::Vector3 sunPosition;
    /// Radius of the sphere the sun moves on, metres (designer-set; must exceed 1 so the
    /// light points from the sun towards the scene).
    float domeRadius = 1000;
    float m_fTheta = 0; ///< zenith angle, radians
    float m_fPhi = 0;   ///< azimuth, radians

    /// Solar time of the last computation, hours (derived, for inspection).
    float solarTime = 0;
    /// Declination of the last computation, radians (derived, for inspection).
    float declination = 0;

    void Start() override;
    void Update() override;

    /// Works out the sun's position, direction and colour for local hour `t` from the
    /// manager's date, place and turbidity, moves and turns the object and colours the light
    /// and the fog. Does nothing without a manager.
    void ComputeSunPosition(float t);

  private:
    engine::Light* light_ = nullptr;
};
