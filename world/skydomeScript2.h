#pragma once
// The analytic sky's manager. Every frame it works out the Rayleigh and Mie scattering
// coefficients from its multipliers and the turbidity and hands them, with the eye point, the
// direction towards the sun, the sun's colour and the cloud settings, to the sky shader of the
// dome's material (the dome renderer's own copy). Tab shows or hides a panel of sliders for the
// main settings. The sun itself (position, light and fog colour) is worked out by `Sun`, which
// reads the date, place and hour kept here.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine {
class Light;
class MeshRenderer;
} // namespace engine

class Sun;

/// Sky dome feeder and keeper of the day, place and hour (see file comment).
class skydomeScript2 : public engine::Behaviour {
  public:
    /// The sun's light; its object carries `Sun`. Not owned.
    engine::Ref<engine::Light> sunLight;
    /// The dome object; its MeshRenderer's material uses the sky shader. Not owned.
    engine::Ref<engine::GameObject> SkyDome;
    /// The viewer; its world position is the eye point (Camera::main() when unset).
    engine::Ref<engine::Camera> cam;
    /// The `Sun` on `sunLight`'s object, taken at start.
    engine::Ref<Sun> sunlightScript;
    /// The slider panel is shown (Tab toggles it).
    bool debug = false;

    float JULIANDATE = 150; ///< day of the year
    float LONGITUDE = 0;    ///< degrees
    float LATITUDE = 0;     ///< degrees; `Sun` clamps it to -90..90 every frame
    float MERIDIAN = 0;     ///< standard meridian in hours (x 15 gives degrees)
    float TIME = 8;         ///< local time in hours

    float m_fTurbidity = 2; ///< atmospheric turbidity
    float cloudSpeed1 = 1, cloudSpeed2 = 1.5f;
    float cloudHeight1 = 12, cloudHeight2 = 13;
    float cloudTint = 1;

    /// Rayleigh total scattering per channel (r, g, b; w unused), per metre. Computed.
    engine::Vector4 vBetaRayleigh;
    /// Mie total scattering per channel (r, g, b; w unused). Computed.
    engine::Vector4 vBetaMie;
    /// Rayleigh angular scattering per channel. Computed.
    engine::Vector3 m_vBetaRayTheta;
    /// Mie angular scattering per channel. Computed.
    engine::Vector3 m_vBetaMieTheta;
    float m_fRayFactor = 1000;
    float m_fMieFactor = 0.7f;
    float m_fDirectionalityFactor = 0.6f;
    float m_fSunColorIntensity = 1;

    void Start() override;
    /// Scattering coefficients and the Tab key.
    void Update() override;
    /// Shader parameters of the dome's material (after the sun has moved this frame).
    void LateUpdate() override;
    void OnGUI() override;

    /// Steps 1 and 2 of a frame: the scattering coefficients from the multipliers and the
    /// turbidity (public so tests can check them without a frame).
    void ComputeScattering();

  private:
    /// The dome's renderer, looked up again when `SkyDome` changes. Not owned.
    engine::MeshRenderer* domeRenderer_ = nullptr;
    const engine::GameObject* domeFor_ = nullptr;
    bool warnedDome_ = false;
    /// Reused label buffer of the panel.
    std::string label_;
};
