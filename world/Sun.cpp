/*
 * Turns the day, place and hour held by the sky manager into a sun position, a light direction and
 * a sunlight colour. Start finds the manager's component and the light, and disables this
 * component when the manager is missing. Update then clamps the latitude and runs
 * ComputeSunPosition, which does the whole calculation in one pass. The results stay in public
 * fields, and the manager's LateUpdate reads m_vColor and the light's direction back for the sky
 * shader.
 */
#include "world/Sun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "world/skydomeScript2.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Channel wavelengths in micrometres (red, green, blue).
constexpr double kLambdaMicro[3] = {0.65, 0.57, 0.475};
} // namespace

void Sun::Start() {
    skydomeScript = mainManager ? mainManager->GetComponent<skydomeScript2>() : nullptr;
    if (!skydomeScript) {
        engine::Log::Warning("Sun on '" + gameObject()->name +
                             "' needs mainManager set to the object carrying skydomeScript2; "
                             "the sun stays where it is");
        setEnabled(false);
        return;
    }
    light_ = GetComponent<engine::Light>();
    if (!light_)
        engine::Log::Warning("Sun on '" + gameObject()->name +
                             "' has no Light on its object; only the fog takes the sun colour");
    // The negated test also catches a NaN radius, because a comparison with NaN is false.
    if (!(domeRadius > 1)) {
        // At a radius of 1 or less the look-at point lies beyond the object and the light
        // would shine away from the scene.
        engine::Log::Warning("Sun on '" + gameObject()->name + "': domeRadius " +
                             std::to_string(domeRadius) +
                             " is too small; set it to the sky dome's radius (using 1000)");
        domeRadius = 1000;
    }
}

void Sun::Update() {
    if (!skydomeScript) return;
    // The clamp writes to the manager's own field, so 95 reads as 90 there afterwards. Past a pole
    // cos(latitude) would turn negative and flip terms below.
    skydomeScript->LATITUDE = std::clamp(skydomeScript->LATITUDE, -90.0f, 90.0f);
    ComputeSunPosition(skydomeScript->TIME);
    transform()->setPosition(sunPosition);
}

void Sun::ComputeSunPosition(float t) {
    if (!skydomeScript) return;
    const skydomeScript2& sky = *skydomeScript;
    const double J = sky.JULIANDATE, L = sky.LONGITUDE, S = sky.MERIDIAN;
    const double l = sky.LATITUDE * kPi / 180.0;

    // For day 150, hour 8 and longitude and meridian 0, the sine terms add 0.120 and take off
    // 0.076, giving a solar time of 8.044 hours.
    const double ts = t + 0.170 * std::sin(4 * kPi * (J - 80) / 373) -
                      0.129 * std::sin(2 * kPi * (J - 8) / 355) + 12 * (15 * S - L) / kPi;
    const double delta = 0.4093 * std::sin(2 * kPi * (J - 81) / 368);
    const double h = kPi * ts / 12;
    solarTime = static_cast<float>(ts);
    declination = static_cast<float>(delta);

    const double sl = std::sin(l), cl = std::cos(l), sd = std::sin(delta), cd = std::cos(delta);
    const double ch = std::cos(h), sh = std::sin(h);
    // The hour angle counts from midnight, so at noon ch is -1 and the altitude peaks. Rounding
    // can push the sum just past 1, where asin would return NaN, hence the clamp.
    const double a = std::clamp(sl * sd - cl * cd * ch, -1.0, 1.0);
    solarAltitude = static_cast<float>(std::asin(a));
    const double theta = kPi / 2 - std::asin(a);
    m_fTheta = static_cast<float>(theta);

    double phi = std::atan(-cd * sh / (cl * sd - sl * cd * ch));
    // 0 / 0 (sun straight overhead at the pole's equinox): no azimuth to speak of.
    if (!std::isfinite(phi)) phi = 0;
    m_fPhi = static_cast<float>(phi);
    // atan2 keeps the quadrant that the plain atan above folds into -pi/2..pi/2.
    SolarAzimuth = static_cast<float>(std::atan2(-cd * sh, -(cl * sd + sl * cd * ch)));

    sunDirection = {domeRadius, static_cast<float>(2 * kPi - SolarAzimuth), solarAltitude};
    const float r = sunDirection.x, az = sunDirection.y, alt = sunDirection.z;
    sunPosition = {r * std::cos(alt) * std::cos(az), r * std::sin(alt),
                   r * std::cos(alt) * std::sin(az)};

    const double elev = kPi / 2 - theta;
    sunDirection2 = {static_cast<float>(std::cos(elev) * std::cos(phi)),
                     static_cast<float>(std::sin(elev)),
                     static_cast<float>(std::cos(elev) * std::sin(phi))};
    // Position comes before LookAt because the turn depends on where the object stands:
    // sunDirection2 serves here as a point one metre from the origin, seen from the sun.
    transform()->setPosition(sunPosition);
    transform()->LookAt(sunDirection2);

    // Optical mass, the bracket to the first power; negative once the sun is below the
    // horizon by a few degrees, where no sunlight is left.
    const double m = 1.0 / (std::cos(theta) + 0.15 * (93.885 - theta * 180.0 / kPi));
    const double T = sky.m_fTurbidity;
    float tau[3];
    // At the default morning hour theta is 61.7 degrees and m about 0.189, so red keeps 0.975 and
    // blue 0.944. At 18.5 hours m is about -1.46 and v stays 0.
    for (int i = 0; i < 3; ++i) {
        const double lambda = kLambdaMicro[i];
        double v = 0;
        if (m >= 0)
            v = std::exp(-0.008735 * m * std::pow(lambda, -4.08)) *
                std::exp(-(0.04608366 * T - 0.04586026) * m * std::pow(lambda, -1.3));
        // A zero bracket gives an infinite mass and no light; keep NaN out of light and fog.
        tau[i] = std::isfinite(v) ? static_cast<float>(v) : 0.0f;
    }
    // The fog colour is shared by the scene, so a value set elsewhere lasts only until the next
    // computation.
    engine::RenderSettings::fogColor = {tau[0], tau[1], tau[2], 1};
    m_vColor = {tau[0], tau[1], tau[2]};
    if (light_) light_->color = {tau[0], tau[1], tau[2], 1};
}

// Only mainManager and domeRadius are inputs here; Start fills skydomeScript, and
// ComputeSunPosition overwrites the other fields on each run.
ENGINE_REGISTER_TYPE(Sun, engine::Behaviour) {
    type.field("mainManager", &Sun::mainManager)
        .field("skydomeScript", &Sun::skydomeScript)
        .field("m_vColor", &Sun::m_vColor)
        .field("sunDirection", &Sun::sunDirection)
        .field("sunDirection2", &Sun::sunDirection2)
        .field("SolarAzimuth", &Sun::SolarAzimuth)
        .field("solarAltitude", &Sun::solarAltitude)
        .field("sunPosition", &Sun::sunPosition)
        .field("domeRadius", &Sun::domeRadius)
        .field("m_fTheta", &Sun::m_fTheta)
        .field("m_fPhi", &Sun::m_fPhi)
        .field("solarTime", &Sun::solarTime)
        .field("declination", &Sun::declination)
        .method("ComputeSunPosition", &Sun::ComputeSunPosition);
}
