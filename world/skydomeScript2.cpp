/*
 * Feeds the sky dome's material and holds the settings that the sun calculation reads. Update
 * recomputes the scattering coefficients, and LateUpdate sends them to the material with the eye
 * point, the sun's direction and colour, and the cloud settings. Sun works in its own Update,
 * between those two steps or before them, so the dome gets this frame's sun in either case. The
 * slider panel writes straight into the same fields, which needs no extra notification because
 * they are read again every frame.
 */
#include "world/skydomeScript2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/GUI.h"
#include "world/Sun.h"

#include <cstdio>

using engine::Vector4;

namespace {
constexpr double kPi = 3.14159265358979323846;
// Channel wavelengths in metres (red, green, blue) and the Mie constants per channel.
constexpr double kLambda[3] = {6.5e-7, 5.7e-7, 4.75e-7};
constexpr double kMieK[3] = {0.685, 0.679, 0.670};

// Parameter names built once, so setting them each frame allocates nothing.
struct ShaderNames {
    const std::string betaRayleigh{"vBetaRayleigh"}, betaRayTheta{"BetaRayTheta"},
        betaMie{"vBetaMie"}, betaMieTheta{"BetaMieTheta"}, eye{"g_vEyePt"}, lightDir{"LightDir"},
        sunColor{"g_vSunColor"}, directionality{"DirectionalityFactor"},
        sunIntensity{"SunColorIntensity"}, tint{"tint"}, speed1{"cloudSpeed1"},
        speed2{"cloudSpeed2"}, height1{"plane_height1"}, height2{"plane_height2"};
};
// The static is built on the first call and shared by all later ones, so no strings are
// constructed during start-up of the program.
const ShaderNames& Names() {
    static const ShaderNames names;
    return names;
}
} // namespace

void skydomeScript2::Start() {
    // The Sun is looked up only here. If sunLight is changed later, LateUpdate takes the direction
    // from the new light but still the colour from the old Sun, unless sunlightScript is set as
    // well.
    sunlightScript = sunLight ? sunLight->GetComponent<Sun>() : nullptr;
    if (!sunLight)
        engine::Log::Warning("skydomeScript2 on '" + gameObject()->name +
                             "' has no sunLight; set it to the sun's Light (the sky is drawn "
                             "with the sun overhead)");
    else if (!sunlightScript)
        engine::Log::Warning("skydomeScript2 on '" + gameObject()->name +
                             "': the sunLight's object has no Sun; add one so the sun moves "
                             "with TIME");
}

void skydomeScript2::ComputeScattering() {
    const double kr = m_fRayFactor * 2.028282e-5 / 1.4646475e26;
    // c is zero at a turbidity of about 0.995 and negative below it, which would make the angular
    // Mie terms negative; the default of 2 gives about 6.6e-17.
    const double c = (0.6544 * m_fTurbidity - 0.6510) * 1e-16;
    const double mie = m_fMieFactor * 0.434 * c * 4 * kPi * kPi;
    double ray[3], rayTheta[3], mieTotal[3], mieTheta[3];
    for (int i = 0; i < 3; ++i) {
        const double l2 = kLambda[i] * kLambda[i], l4 = l2 * l2;
        rayTheta[i] = kr / (2 * l4);
        // This is 16/3 of the angular value: with the default multiplier red has 3.88e-4 there and
        // 2.07e-3 here.
        ray[i] = 8 * kr / (3 * l4);
        mieTheta[i] = mie / (2 * l2);
        mieTotal[i] = mie * kMieK[i] / l2;
    }
    m_vBetaRayTheta = {float(rayTheta[0]), float(rayTheta[1]), float(rayTheta[2])};
    vBetaRayleigh = {float(ray[0]), float(ray[1]), float(ray[2]), 0};
    m_vBetaMieTheta = {float(mieTheta[0]), float(mieTheta[1]), float(mieTheta[2])};
    // The extra factor applies to all four components; the unused fourth one stays 0.
    const double scale = c * 0.434 * kPi * (2 * kPi) * (2 * kPi);
    // c enters both mie and scale, so these values grow with its square and are tiny, about
    // 4.5e-18 for red with the defaults.
    vBetaMie = {float(mieTotal[0] * scale), float(mieTotal[1] * scale), float(mieTotal[2] * scale),
                0};
}

// Recomputing every frame lets a changed multiplier or turbidity reach the shader in the same
// frame's LateUpdate.
void skydomeScript2::Update() {
    ComputeScattering();
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab)) debug = !debug;
}

// The parameters go to the shader after every Update, so the dome shows this frame's sun
// whichever of the manager and the sun updates first.
void skydomeScript2::LateUpdate() {

    engine::GameObject* dome = SkyDome.get();
    // The component lookup runs only when SkyDome points to another object. Resetting the flag
    // lets a new dome raise its own warning, while an unchanged one warns once rather than every
    // frame.
    if (dome != domeFor_) {
        domeFor_ = dome;
        domeRenderer_ = dome ? dome->GetComponent<engine::MeshRenderer>() : nullptr;
        warnedDome_ = false;
    }
    if (!domeRenderer_ || !SkyDome) {
        if (!warnedDome_) {
            engine::Log::Warning("skydomeScript2 on '" + gameObject()->name +
                                 "': SkyDome must be an object with a MeshRenderer using the "
                                 "Sky material; the sky shader gets no parameters");
            warnedDome_ = true;
        }
        return;
    }
    // Unlike a missing renderer, a wrong shader does not end the method: the parameters are still
    // set. The flag is tested first, so the shader is no longer checked after a warning.
    if (!warnedDome_ && domeRenderer_->drawMaterial().shader != engine::ShaderKind::Sky) {
        engine::Log::Warning("skydomeScript2 on '" + gameObject()->name + "': the SkyDome '" +
                             dome->name +
                             "' does not use the Sky shader; give its MeshRenderer the Sky "
                             "material");
        warnedDome_ = true;
    }

    engine::Material& mat = *domeRenderer_->material();
    const ShaderNames& n = Names();
    mat.SetVector(n.betaRayleigh, vBetaRayleigh);
    mat.SetVector(n.betaRayTheta, {m_vBetaRayTheta.x, m_vBetaRayTheta.y, m_vBetaRayTheta.z, 0});
    mat.SetVector(n.betaMie, vBetaMie);
    mat.SetVector(n.betaMieTheta, {m_vBetaMieTheta.x, m_vBetaMieTheta.y, m_vBetaMieTheta.z, 0});
    // An explicitly assigned camera wins over the main one, which is looked up afresh each frame
    // and so may change during play.
    engine::Camera* viewer = cam ? cam.get() : engine::Camera::main();
    const engine::Vector3 eye = viewer ? viewer->transform()->position() : engine::Vector3{};
    mat.SetVector(n.eye, {eye.x, eye.y, eye.z, 0});
    // Towards the sun: the light's backward axis (straight up without a light).
    const engine::Vector3 toSun =
        sunLight ? -sunLight->transform()->forward() : engine::Vector3{0, 1, 0};
    // The direction comes from the light's actual transform rather than from Sun's fields, so the
    // sun on the dome matches the shading even when the light has no Sun.
    mat.SetVector(n.lightDir, {toSun.x, toSun.y, toSun.z, 0});
    const engine::Vector3 sunColor = sunlightScript ? sunlightScript->m_vColor : engine::Vector3{};
    mat.SetVector(n.sunColor, {sunColor.x, sunColor.y, sunColor.z, 0});
    mat.SetFloat(n.directionality, m_fDirectionalityFactor);
    mat.SetFloat(n.sunIntensity, m_fSunColorIntensity);
    mat.SetFloat(n.tint, cloudTint);
    mat.SetFloat(n.speed1, cloudSpeed1);
    mat.SetFloat(n.speed2, cloudSpeed2);
    mat.SetFloat(n.height1, cloudHeight1);
    mat.SetFloat(n.height2, cloudHeight2);
}

// Draws one labelled slider per row of a table. Each row holds a pointer to a float member, so a
// further float setting needs only another row.
void skydomeScript2::OnGUI() {
    if (!debug) return;
    struct Row {
        const char* label;
        float skydomeScript2::*field;
        float lo, hi;
    };
    static constexpr Row rows[] = {
        {"Time : ", &skydomeScript2::TIME, 0, 23},
        {"SunColorIntensity : ", &skydomeScript2::m_fSunColorIntensity, 0, 2},
        {"DirectionalityFactor : ", &skydomeScript2::m_fDirectionalityFactor, 0, 1},
        {"Rayleigh multiplier : ", &skydomeScript2::m_fRayFactor, 0, 10000},
        {"Mie multiplier : ", &skydomeScript2::m_fMieFactor, 0, 5},
        {"cloudTint : ", &skydomeScript2::cloudTint, 0, 2},
        {"cloudSpeed1 : ", &skydomeScript2::cloudSpeed1, 0, 6},
        {"cloudSpeed2 : ", &skydomeScript2::cloudSpeed2, 0, 6},
        {"cloudHeight1 : ", &skydomeScript2::cloudHeight1, 10, 20},
        {"cloudHeight2 : ", &skydomeScript2::cloudHeight2, 10, 20},
    };
    engine::GUILayout::BeginArea({0, 10, 600, 400});
    for (const Row& row : rows) {
        char value[32];
        // The format keeps up to seven significant digits and drops trailing zeros, so an hour of
        // 8 shows as "Time : 8".
        std::snprintf(value, sizeof value, "%.7g", static_cast<double>(this->*row.field));
        // assign reuses the capacity label_ already has, so the panel need not allocate a new
        // string for each row.
        label_.assign(row.label);
        label_ += value;
        engine::GUILayout::BeginHorizontal();
        engine::GUILayout::Label(label_, 200);
        // The slider's result goes back into the live field: TIME is then read by Sun, the
        // multipliers by ComputeScattering and the cloud values by LateUpdate.
        this->*row.field = engine::GUILayout::HorizontalSlider(this->*row.field, row.lo, row.hi);
        engine::GUILayout::EndHorizontal();
    }
    engine::GUILayout::EndArea();
}

// The four scattering vectors are results registered beside the inputs; a value written to them
// lasts only until the next ComputeScattering.
ENGINE_REGISTER_TYPE(skydomeScript2, engine::Behaviour) {
    type.field("sunLight", &skydomeScript2::sunLight)
        .field("SkyDome", &skydomeScript2::SkyDome)
        .field("cam", &skydomeScript2::cam)
        .field("sunlightScript", &skydomeScript2::sunlightScript)
        .field("debug", &skydomeScript2::debug)
        .field("JULIANDATE", &skydomeScript2::JULIANDATE)
        .field("LONGITUDE", &skydomeScript2::LONGITUDE)
        .field("LATITUDE", &skydomeScript2::LATITUDE)
        .field("MERIDIAN", &skydomeScript2::MERIDIAN)
        .field("TIME", &skydomeScript2::TIME)
        .field("m_fTurbidity", &skydomeScript2::m_fTurbidity)
        .field("cloudSpeed1", &skydomeScript2::cloudSpeed1)
        .field("cloudSpeed2", &skydomeScript2::cloudSpeed2)
        .field("cloudHeight1", &skydomeScript2::cloudHeight1)
        .field("cloudHeight2", &skydomeScript2::cloudHeight2)
        .field("cloudTint", &skydomeScript2::cloudTint)
        .field("vBetaRayleigh", &skydomeScript2::vBetaRayleigh)
        .field("vBetaMie", &skydomeScript2::vBetaMie)
        .field("m_vBetaRayTheta", &skydomeScript2::m_vBetaRayTheta)
        .field("m_vBetaMieTheta", &skydomeScript2::m_vBetaMieTheta)
        .field("m_fRayFactor", &skydomeScript2::m_fRayFactor)
        .field("m_fMieFactor", &skydomeScript2::m_fMieFactor)
        .field("m_fDirectionalityFactor", &skydomeScript2::m_fDirectionalityFactor)
        .field("m_fSunColorIntensity", &skydomeScript2::m_fSunColorIntensity)
        .method("ComputeScattering", &skydomeScript2::ComputeScattering);
}
