// The analytic sky: the manager's scattering coefficients and shader parameters, the sun's
// position, direction and colour over the day, the latitude clamp, the debug panel and the
// set-up mistakes a scene can make.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/GUI.h"
#include "world/AmbienceFade.h"
#include "world/Sun.h"
#include "world/TimeOfDay.h"
#include "world/skydomeScript2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

void Frames(int n) {
    for (int i = 0; i < n; ++i)
        Engine::Frame(1.0 / 60.0);
}

/// Relative closeness for the tiny scattering coefficients.
void ExpectNear(double expected, double actual, const char* what) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-4) << what;
}

class Sky : public enginetest::EngineFixture {
  protected:
    GameObject* manager = nullptr;
    GameObject* sunObject = nullptr;
    GameObject* dome = nullptr;
    GameObject* camera = nullptr;
    skydomeScript2* sky = nullptr;
    Sun* sun = nullptr;
    Light* light = nullptr;

    /// Manager, sun, dome and camera wired as a level carries them; `hour` is set before the
    /// first frame.
    void Build(float hour = 8, float latitude = 0) {
        camera = GameObject::Create("Main Camera");
        camera->transform()->setPosition({3, 2, -7});
        auto* cam = camera->AddComponent<Camera>();
        dome = GameObject::Create("SkyDome");
        auto* mr = dome->AddComponent<MeshRenderer>();
        mr->sharedMaterial = Assets::Load<Material>("Sky");
        // The manager first, as in the levels: it updates before the sun.
        manager = GameObject::Create("SkyManager");
        manager->SetActive(false);
        sky = manager->AddComponent<skydomeScript2>();
        sunObject = GameObject::Create("Sun");
        sunObject->SetActive(false);
        light = sunObject->AddComponent<Light>();
        sun = sunObject->AddComponent<Sun>();
        sky->sunLight = Ref<Light>(light);
        sky->SkyDome = Ref<GameObject>(dome);
        sky->cam = Ref<Camera>(cam);
        sky->TIME = hour;
        sky->LATITUDE = latitude;
        sun->mainManager = Ref<GameObject>(manager);
        sun->domeRadius = 400;
        manager->SetActive(true);
        sunObject->SetActive(true);
    }
};

TEST_F(Sky, DefaultMorningSunAndScattering) {
    Build();
    Frames(2);
    EXPECT_EQ(sky->sunlightScript.get(), sun);
    EXPECT_EQ(sun->skydomeScript.get(), sky);
    EXPECT_NEAR(sun->solarTime, 8.044f, 0.001f);
    EXPECT_NEAR(sun->declination, 0.378f, 0.001f);
    EXPECT_NEAR(sun->solarAltitude / kDeg, 28.3f, 0.05f);
    EXPECT_NEAR(sun->m_fTheta, 1.0770329f, 1e-4f);
    EXPECT_NEAR(sun->m_fPhi, -1.1381482f, 1e-4f);
    EXPECT_NEAR(sun->SolarAzimuth, -2.0034445f, 1e-4f);
    const Vector3 at = sunObject->transform()->position();
    EXPECT_NEAR(at.x, -147.678f, 0.01f);
    EXPECT_NEAR(at.y, 189.577f, 0.01f);
    EXPECT_NEAR(at.z, 319.768f, 0.01f);
    EXPECT_NEAR(sun->sunDirection.x, 400, 1e-3f);
    EXPECT_NEAR(sun->sunDirection2.magnitude(), 1, 1e-5f);
    // The light looks from the sun at the point sunDirection2, so it shines down.
    const Vector3 fwd = sunObject->transform()->forward();
    const Vector3 want = (sun->sunDirection2 - sun->sunPosition).normalized();
    EXPECT_NEAR(Vector3::Dot(fwd, want), 1, 1e-4f);
    EXPECT_LT(fwd.y, 0);

    const float tau[3] = {0.97545480f, 0.96611402f, 0.94425803f};
    EXPECT_NEAR(sun->m_vColor.x, tau[0], 1e-5f);
    EXPECT_NEAR(sun->m_vColor.y, tau[1], 1e-5f);
    EXPECT_NEAR(sun->m_vColor.z, tau[2], 1e-5f);
    EXPECT_NEAR(light->color.b, tau[2], 1e-5f);
    EXPECT_FLOAT_EQ(light->color.a, 1);
    EXPECT_NEAR(RenderSettings::fogColor.g, tau[1], 1e-5f);
    EXPECT_FLOAT_EQ(RenderSettings::fogColor.a, 1);

    // Coefficients worked out independently from the constants of the model.
    const double rayTheta[3] = {3.878928726e-4, 6.559425495e-4, 1.360162471e-3};
    const double ray[3] = {2.068761987e-3, 3.498360264e-3, 7.254199844e-3};
    const double mieTheta[3] = {9.336512144e-4, 1.214120154e-3, 1.748333022e-3};
    const double mie[3] = {4.528959548e-18, 5.837873047e-18, 8.295110333e-18};
    for (int i = 0; i < 3; ++i) {
        ExpectNear(rayTheta[i], (&sky->m_vBetaRayTheta.x)[i], "m_vBetaRayTheta");
        ExpectNear(ray[i], (&sky->vBetaRayleigh.x)[i], "vBetaRayleigh");
        ExpectNear(mieTheta[i], (&sky->m_vBetaMieTheta.x)[i], "m_vBetaMieTheta");
        ExpectNear(mie[i], (&sky->vBetaMie.x)[i], "vBetaMie");
    }

    // Shader parameters land on the dome's own material copy, not on the shared sky asset.
    auto* mr = dome->GetComponent<MeshRenderer>();
    const Material& mat = mr->drawMaterial();
    EXPECT_NE(&mat, Assets::Load<Material>("Sky").get());
    EXPECT_EQ(mat.shader, ShaderKind::Sky);
    ExpectNear(ray[2], mat.GetVector("vBetaRayleigh").z, "shader vBetaRayleigh");
    ExpectNear(mie[0], mat.GetVector("vBetaMie").x, "shader vBetaMie");
    ExpectNear(rayTheta[1], mat.GetVector("BetaRayTheta").y, "shader BetaRayTheta");
    ExpectNear(mieTheta[2], mat.GetVector("BetaMieTheta").z, "shader BetaMieTheta");
    EXPECT_FLOAT_EQ(mat.GetVector("BetaRayTheta").w, 0);
    const Vector4 eye = mat.GetVector("g_vEyePt");
    EXPECT_FLOAT_EQ(eye.x, 3);
    EXPECT_FLOAT_EQ(eye.y, 2);
    EXPECT_FLOAT_EQ(eye.z, -7);
    const Vector4 toSun = mat.GetVector("LightDir");
    EXPECT_NEAR(Vector3::Dot({toSun.x, toSun.y, toSun.z}, -fwd), 1, 1e-4f);
    EXPECT_NEAR(mat.GetVector("g_vSunColor").x, tau[0], 1e-5f);
    const std::pair<const char*, float> floats[] = {{"DirectionalityFactor", 0.6f},
                                                    {"SunColorIntensity", 1},
                                                    {"tint", 1},
                                                    {"cloudSpeed1", 1},
                                                    {"cloudSpeed2", 1.5f},
                                                    {"plane_height1", 12},
                                                    {"plane_height2", 13}};
    for (auto [name, value] : floats)
        EXPECT_FLOAT_EQ(mat.GetFloat(name), value) << name;
}

/// Over the day the sunlight reddens towards the horizon and is gone a few degrees below it
/// (optical mass negative past a zenith angle of about 93.5 degrees).
TEST_F(Sky, SunColourOverTheDay) {
    struct Case {
        float hour;
        float altitudeDeg;
        float r, g, b;
    };
    const Case cases[] = {
        {12, 68.324f, 0.98886250f, 0.98458367f, 0.97448225f},
        {8, 28.291f, 0.97545480f, 0.96611402f, 0.94425803f},
        {18, -0.615f, 0.75990070f, 0.68326372f, 0.53063173f},
        {18.5f, -7.582f, 0, 0, 0},
        {20, -28.291f, 0, 0, 0},
        {0, -68.324f, 0, 0, 0},
    };
    Build();
    Frames(1);
    for (const Case& c : cases) {
        sky->TIME = c.hour;
        Frames(1); // the new hour moves the sun and recolours light and fog in this frame
        EXPECT_NEAR(sun->solarAltitude / kDeg, c.altitudeDeg, 0.01f) << c.hour;
        EXPECT_NEAR(light->color.r, c.r, 1e-5f) << c.hour;
        EXPECT_NEAR(light->color.g, c.g, 1e-5f) << c.hour;
        EXPECT_NEAR(light->color.b, c.b, 1e-5f) << c.hour;
        EXPECT_NEAR(RenderSettings::fogColor.r, c.r, 1e-5f) << c.hour;
        EXPECT_NEAR(sun->m_vColor.z, c.b, 1e-5f) << c.hour;
        const Vector3 fwd = sunObject->transform()->forward();
        EXPECT_FALSE(std::isnan(fwd.x)) << c.hour;
        // The dome shows the same sun in that frame, although the manager updates first.
        const Vector4 toSun =
            dome->GetComponent<MeshRenderer>()->drawMaterial().GetVector("LightDir");
        EXPECT_NEAR(Vector3::Dot({toSun.x, toSun.y, toSun.z}, -fwd), 1, 1e-4f) << c.hour;
        EXPECT_EQ(toSun.y > 0, c.altitudeDeg > 0) << c.hour;
    }
}

TEST_F(Sky, LatitudeIsClampedInTheManagersField) {
    const std::pair<float, float> cases[] = {{95, 90}, {-120, -90}, {45, 45}, {90, 90}};
    for (auto [given, kept] : cases) {
        Build(12, given);
        Frames(1);
        EXPECT_FLOAT_EQ(sky->LATITUDE, kept) << given;
        EXPECT_TRUE(std::isfinite(sun->m_fPhi)) << given;
        EXPECT_TRUE(std::isfinite(light->color.r)) << given;
        for (GameObject* go : {manager, sunObject, dome, camera})
            Destroy(go);
        Frames(1);
    }
}

/// The sun straight overhead (latitude = declination at solar noon): the light looks straight
/// down, parallel to the world's up axis, and must still point somewhere real.
TEST_F(Sky, SunOverheadKeepsAFiniteDirection) {
    Build(12.0f - 0.0441305f, 0.37814389f / kDeg);
    Frames(2);
    EXPECT_NEAR(sun->solarAltitude / kDeg, 90, 0.05f);
    const Vector3 fwd = sunObject->transform()->forward();
    EXPECT_TRUE(std::isfinite(fwd.x) && std::isfinite(fwd.y) && std::isfinite(fwd.z));
    EXPECT_NEAR(fwd.y, -1, 1e-3f);
    const Vector4 toSun = dome->GetComponent<MeshRenderer>()->drawMaterial().GetVector("LightDir");
    EXPECT_NEAR(toSun.y, 1, 1e-3f);
}

TEST_F(Sky, TabTogglesTheSliderPanel) {
    Build();
    Frames(1);
    EXPECT_FALSE(sky->debug);
    Input::InjectKey(KeyCode::Tab, true);
    Frames(1);
    Input::InjectKey(KeyCode::Tab, false);
    Frames(1);
    EXPECT_TRUE(sky->debug);
    auto hasText = [](const std::string& text) {
        for (const GUIDrawCommand& c : GUI::Commands())
            if (c.kind == GUIDrawCommand::Kind::Text && c.text == text) return true;
        return false;
    };
    EXPECT_TRUE(hasText("Time : 8"));
    EXPECT_TRUE(hasText("Rayleigh multiplier : 1000"));
    EXPECT_TRUE(hasText("cloudHeight2 : 13"));
    Input::InjectKey(KeyCode::Tab, true);
    Frames(1);
    Input::InjectKey(KeyCode::Tab, false);
    Frames(1);
    EXPECT_FALSE(sky->debug);
    EXPECT_FALSE(hasText("Time : 8"));
}

/// Scenes wired wrongly get one clear line each and run on without the missing part.
TEST_F(Sky, MissingReferencesAreReported) {
    Log::Mark();
    GameObject* lone = GameObject::Create("LoneSun");
    lone->SetActive(false);
    Sun* orphan = lone->AddComponent<Sun>();
    lone->SetActive(true);
    GameObject* bare = GameObject::Create("BareSky");
    bare->AddComponent<skydomeScript2>();
    Frames(3);
    EXPECT_FALSE(orphan->enabled());
    EXPECT_EQ(Log::CountSinceMark("Sun on 'LoneSun' needs mainManager"), 1);
    EXPECT_EQ(Log::CountSinceMark("skydomeScript2 on 'BareSky' has no sunLight"), 1);
    EXPECT_EQ(Log::CountSinceMark("skydomeScript2 on 'BareSky': SkyDome must be"), 1);
}

} // namespace

namespace {

class Ambience : public enginetest::EngineFixture {
  protected:
};

/// Day and night by the hour, including a day that wraps past midnight, and refused weathers.
TEST_F(Ambience, DayNightAndWeatherOfTheKeeper) {
    GameObject* go = GameObject::Create("Clock");
    auto* clock = go->AddComponent<TimeOfDay>();
    EXPECT_EQ(TimeOfDay::instance.get(), clock);
    struct Case {
        float sunrise, sunset, hour;
        bool day;
    };
    const Case cases[] = {{6, 20, 5.99f, false}, {6, 20, 6, true},  {6, 20, 19.99f, true},
                          {6, 20, 20, false},    {22, 4, 23, true}, {22, 4, 3, true},
                          {22, 4, 12, false}};
    for (const Case& c : cases) {
        clock->sunrise = c.sunrise;
        clock->sunset = c.sunset;
        clock->hour = c.hour;
        EXPECT_EQ(clock->IsDay(), c.day) << c.hour;
        EXPECT_EQ(clock->IsNight(), !c.day) << c.hour;
    }
    Log::Mark();
    clock->SetWeather(2);
    EXPECT_EQ(clock->weather, WeatherKind::Rain);
    clock->SetWeather(9);
    EXPECT_EQ(clock->weather, WeatherKind::Rain);
    EXPECT_EQ(Log::CountSinceMark("TimeOfDay: unknown weather 9"), 1);
    // The own clock runs a whole day in dayLengthMinutes and wraps at midnight.
    clock->hour = 23.5f;
    clock->dayLengthMinutes = 1; // 24 h a minute: 1 h in 2.5 s
    Frames(150);
    EXPECT_NEAR(clock->hour, 0.5f, 0.01f);
    go->SetActive(false);
    EXPECT_FALSE(TimeOfDay::instance);
}

/// A night light fades in over its fade time when the sky's hour passes sunset, a day sound
/// fades out, a rain renderer switches with the weather; the start takes the state at once.
TEST_F(Ambience, FadersFollowTheSkysHour) {
    GameObject* mgr = GameObject::Create("SkyManager");
    auto* sky = mgr->AddComponent<skydomeScript2>();
    sky->TIME = 19;
    auto* clock = mgr->AddComponent<TimeOfDay>();
    clock->sky = Ref<skydomeScript2>(sky);
    GameObject* lamp = GameObject::Create("StreetLamp");
    auto* lampLight = lamp->AddComponent<Light>();
    auto* night = lamp->AddComponent<AmbienceFade>();
    night->condition = AmbienceCondition::Night;
    night->fadeTime = 2;
    night->onValue = 1.5f;
    GameObject* rain = GameObject::Create("Rain");
    auto* rainRenderer = rain->AddComponent<MeshRenderer>();
    auto* wet = rain->AddComponent<AmbienceFade>();
    wet->condition = AmbienceCondition::Weather;
    wet->weatherKind = WeatherKind::Rain;
    Frames(1);
    EXPECT_FLOAT_EQ(lampLight->intensity, 0); // day at start: off at once, no fade
    EXPECT_FALSE(rainRenderer->enabled());
    sky->TIME = 21;
    Frames(60); // 1 s of a 2 s fade from 0 to 1.5
    EXPECT_TRUE(night->active);
    EXPECT_NEAR(lampLight->intensity, 0.75f, 0.03f);
    Frames(70);
    EXPECT_FLOAT_EQ(lampLight->intensity, 1.5f);
    clock->SetWeather(static_cast<int>(WeatherKind::Rain));
    Frames(1);
    EXPECT_TRUE(rainRenderer->enabled());
    // Without a keeper the faders hold still and say what is missing, once.
    Log::Mark();
    Destroy(mgr);
    Frames(3);
    EXPECT_FLOAT_EQ(lampLight->intensity, 1.5f);
    EXPECT_EQ(Log::CountSinceMark("AmbienceFade on 'StreetLamp' found no TimeOfDay"), 1);
}

} // namespace
