// Renders small known scenes offscreen and compares them with golden images.
#include "RenderTestFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderScale.h"

using namespace rendertest;

namespace {

TEST_F(OffscreenRender, LitBoxesOnGroundWithFogAndText) {
    const int id = BuildLitBoxesScene();
    // A mesh whose indices point past its vertices is refused, not drawn from garbage.
    auto broken = std::make_shared<Mesh>();
    broken->name = "broken";
    broken->vertices.resize(3);
    // With three vertices the valid indices are 0 to 2, so 7 is out of range.
    broken->indices = {0, 1, 7};
    broken->bounds = {{0, 1, 0}, {1, 1, 1}};
    MakeMeshObject("Broken", broken, {0, 0, 0});
    Log::Mark();
    // This is the same golden the OpenGL ES test uses for the scene without the broken mesh, so
    // the refused mesh must leave no trace in the picture.
    ExpectMatchesGolden("lit_boxes");
    EXPECT_EQ(Log::CountSinceMark("Mesh 'broken': an index points past its 3 vertices"), 1);
    Renderer::RemoveOverlay(id);
    EXPECT_GE(Renderer::stats().drawCalls, 4);
}

/// Back at full render scale after a reduced one (whose framebuffer is then let go), the
/// picture is the full-resolution one again.
TEST_F(OffscreenRender, FullRenderScaleAfterAReducedOne) {
    const int id = BuildLitBoxesScene();
    RenderScale::SetSetting(50);
    // One frame has to be drawn at half scale, or the switch back to 100 would have nothing to
    // undo.
    Engine::Frame(1.0 / 60.0);
    RenderScale::SetSetting(100);
    ExpectMatchesGolden("lit_boxes");
    RenderScale::Reset();
    Renderer::RemoveOverlay(id);
}

/// The shader warm-up draws into the frame the cameras drew, at full and at reduced render
/// scale, and leaves every pixel (the bottom-left one it uses included, whether the scene or the
/// empty sky is there, under a translucent overlay) and the frame's counters as they are
/// without it.
TEST_F(OffscreenRender, ShaderWarmUpLeavesThePictureAsItIs) {
    const int id = BuildLitBoxesScene();
    // The strip covers the left 40 pixels over the full height, so it lies over the bottom-left
    // pixel. At alpha 0.5 a change underneath would still show through. The height is copied into
    // the lambda, which therefore holds no pointer to the test.
    const int strip = Renderer::AddOverlay([h = height_] {
        Draw2D::Rect({0, 0, 40, static_cast<float>(h)}, {0.1f, 0.2f, 0.9f, 0.5f});
    });
    Transform* eye = GameObject::Find("Main Camera")->transform();
    // Draws one frame and returns its pixels. A failed read is reported but does not stop the
    // test.
    auto frame = [] {
        Engine::Frame(1.0 / 60.0);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Renderer::ReadPixels(px, w, h));
        return px;
    };
    // Two views at two render scales. Looking at y = 30 tilts the camera up until sky fills the
    // corner.
    struct Case {
        const char* name;
        Vector3 lookAt;
        int percent;
    } cases[] = {
        {"ground in the corner", {0, 0.5f, 0}, 100},
        {"ground in the corner, reduced scale", {0, 0.5f, 0}, 50},
        {"sky in the corner", {0, 30, 0}, 100},
        {"sky in the corner, reduced scale", {0, 30, 0}, 50},
    };
    for (const Case& c : cases) {
        eye->LookAt(c.lookAt);
        RenderScale::SetSetting(c.percent);
        // A warm-up spreads over several frames. The limit of 200 turns one that never ends into a
        // failed assertion instead of a hang.
        for (int i = 0; i < 200 && Renderer::warmingUp(); ++i) // the warm-up asked for by Open
            frame();
        ASSERT_FALSE(Renderer::warmingUp());
        // The reference is taken only once no warm-up is running, and the draw count on the next
        // line belongs to this same frame.
        const std::vector<uint8_t> without = frame();
        const int draws = Renderer::stats().drawCalls;
        // Two empty buffers would compare equal, so a failed read must not become the reference.
        ASSERT_FALSE(without.empty());
        Renderer::WarmUp();
        ASSERT_TRUE(Renderer::warmingUp());
        // Every frame of the warm-up is compared, not just the last, because a stray pixel could
        // show in a single frame and be drawn over in the next.
        for (int i = 0; i < 200 && Renderer::warmingUp(); ++i) {
            EXPECT_TRUE(frame() == without) << c.name << ", frame " << i;
            EXPECT_EQ(Renderer::stats().drawCalls, draws) << c.name;
        }
        EXPECT_FALSE(Renderer::warmingUp()) << c.name;
    }
    RenderScale::Reset();
    Renderer::RemoveOverlay(strip);
    Renderer::RemoveOverlay(id);
}

/// Offscreen pictures follow the screen size even when it changes after the output opened.
TEST_F(OffscreenRender, PicturesFollowScreenSizeChanges) {
    MakeCamera({0, 0, -5}, {0, 0, 0})->GetComponent<Camera>()->clearFlags =
        CameraClearFlags::SolidColor;
    Camera::main()->backgroundColor = {0, 0, 1, 1};
    MeshBuilder b;
    b.SetColor({1, 0, 0}).Box({0, 0, 0}, {1, 1, 1});
    auto* r = MakeMeshObject("Red", b.Build(), {});
    // The scene has no light, so the box needs a material that shows its red without one.
    r->GetComponent<MeshRenderer>()->sharedMaterial = Assets::Load<Material>("Unlit");
    for (auto [w, h] : {std::pair{640, 400}, std::pair{160, 90}}) {
        // The size is set before the frame, so the frame that the screenshot captures is already
        // drawn at it.
        Screen::SetSize(w, h);
        Engine::Frame(1.0 / 60.0);
        std::string path = dataFolder() / "resized.png";
        std::string error;
        ASSERT_TRUE(backend_->Screenshot(path, error)) << error;
        int pw, ph, n;
        // Asking for 4 channels makes each pixel 4 bytes whatever the file holds, which the
        // offsets below rely on. The buffer belongs to stb_image and is released with its own
        // function.
        std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(path.c_str(), &pw, &ph, &n, 4),
                                                           stbi_image_free);
        ASSERT_TRUE(px);
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        // Row times width plus column, times 4 bytes: at 160x90 the centre is (45 * 160 + 80) * 4
        // = 29120. The corner is the last pixel but one in both directions, which a picture still
        // drawn at a smaller size would not reach.
        const unsigned char* centre = px.get() + (static_cast<size_t>(ph / 2) * pw + pw / 2) * 4;
        const unsigned char* corner = px.get() + (static_cast<size_t>(ph - 2) * pw + pw - 2) * 4;
        EXPECT_GT(centre[0], 200) << w << "x" << h << ": the box in the middle";
        EXPECT_GT(corner[2], 200) << w << "x" << h << ": the background reaches the far corner";
    }
}

/// The sky dome material fed with the parameters the sky component computes for its defaults
/// (sun 28 degrees up in the morning).
TEST_F(OffscreenRender, AnalyticSkyDome) {
    MakeCamera({0, 2, 0}, {0, 3.2f, 10});
    GameObject* dome = Place("models/skydome", {0, 0, 0});
    auto mat = Assets::Load<Material>("Sky");
    ASSERT_TRUE(mat);
    const float pi = 3.14159265f;
    // Wavelengths in metres, 650, 570 and 475 nm, in the order red, green, blue that the vectors
    // below keep.
    const float lambda[3] = {6.5e-7f, 5.7e-7f, 4.75e-7f}, K[3] = {0.685f, 0.679f, 0.670f};
    double kr = 1000.0 * 2.028282e-5 / 1.4646475e26;
    double c = (0.6544 * 2 - 0.6510) * 1e-16;
    double M = 0.7 * 0.434 * c * 4 * pi * pi;
    float br[3], brt[3], bm[3], bmt[3];
    for (int i = 0; i < 3; ++i) {
        // Rayleigh scattering grows with the inverse fourth power of the wavelength, so the blue
        // term is (6.5 / 4.75)^4 = 3.5 times the red one. For red, brt is about 3.88e-4, and br is
        // 16/3 of brt in each channel.
        double l2 = double(lambda[i]) * lambda[i], l4 = l2 * l2;
        brt[i] = float(kr / (2 * l4));
        br[i] = float(8 * kr / (3 * l4));
        bmt[i] = float(M / (2 * l2));
        bm[i] = float(M * K[i] / l2 * c * 0.434 * pi * 4 * pi * pi);
    }
    mat->SetVector("vBetaRayleigh", {br[0], br[1], br[2], 0});
    mat->SetVector("BetaRayTheta", {brt[0], brt[1], brt[2], 0});
    mat->SetVector("vBetaMie", {bm[0], bm[1], bm[2], 0});
    mat->SetVector("BetaMieTheta", {bmt[0], bmt[1], bmt[2], 0});
    // The same point as the camera's position above; the two have to be changed together.
    mat->SetVector("g_vEyePt", {0, 2, 0, 0});
    Vector3 sun = Vector3{0.35f, 0.47f, 0.81f}.normalized();
    mat->SetVector("LightDir", {sun.x, sun.y, sun.z, 0});
    mat->SetVector("g_vSunColor", {0.95f, 0.86f, 0.72f, 0});
    mat->SetFloat("DirectionalityFactor", 0.6f);
    mat->SetFloat("SunColorIntensity", 1.0f);
    mat->SetFloat("tint", 1.0f);
    mat->SetFloat("cloudSpeed1", 1.0f);
    mat->SetFloat("cloudSpeed2", 1.5f);
    mat->SetFloat("plane_height1", 12.0f);
    mat->SetFloat("plane_height2", 13.0f);
    dome->GetComponent<MeshRenderer>()->sharedMaterial = mat;
    dome->GetComponent<MeshRenderer>()->cullable = false;
    Place("models/terrain_tile", {0, 0, 40});
    GameObject* light = GameObject::Create("Sun");
    // The sky material gets the direction towards the sun, the light the direction its rays
    // travel, hence the sign. Taking both from one vector keeps the shading on the ground in step
    // with the sky.
    light->transform()->setForward(-sun);
    light->AddComponent<Light>();
    ExpectMatchesGolden("sky_dome");
}

/// The cab prefab seen from the driver's eye: desk, levers, brake handle and gauges.
TEST_F(OffscreenRender, CabFromTheDriversSeat) {
    GameObject* cab = SceneLoader::InstantiatePrefab("prefabs/Cab.prefab.json");
    ASSERT_TRUE(cab) << SceneManager::lastError();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({40, 20, 0});
    sun->AddComponent<Light>();
    Place("models/terrain_tile", {0, -1.2f, 50});
    for (float z = 0; z < 200; z += 50)
        Place("models/track_straight_50", {0, -0.6f, z});
    Transform* eye = cab->transform()->Find("DriverEye");
    ASSERT_TRUE(eye);
    // The view starts at the prefab's own eye point and drops 0.45 m per metre ahead, about 24
    // degrees, so moving that point in the prefab changes the picture.
    GameObject* cam = MakeCamera(eye->position(), eye->position() + Vector3{0, -0.45f, 1});
    // Whatever is nearer than the near plane is cut away, and in a cab parts can be very close to
    // the eye.
    cam->GetComponent<Camera>()->nearClipPlane = 0.05f;
    // These lookups catch a renamed or re-parented part, which the picture alone would not reveal.
    // The slash names a child of a child.
    ASSERT_TRUE(cab->transform()->Find("ThrottleLever"));
    ASSERT_TRUE(cab->transform()->Find("SpeedGauge/Needle"));
    ExpectMatchesGolden("cab_view");
}

TEST_F(ModelGallery, TrainOnTrackAtAStation) {
    const char* only = std::getenv("TRAINSIM_GALLERY_TRAIN");
    // Without the variable, train 1 is compared with "gallery". With it set to 3, the models are
    // train3_engine and coach3 and the golden is "gallery_train3".
    std::string train = only ? only : "1";
    MakeCamera({-9, 6, -14}, {0, 1.5f, 4});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({45, 60, 0});
    sun->AddComponent<Light>();
    Place("models/terrain_tile", {0, -0.62f, 20});
    // Three sections, at z = -30, 20 and 70.
    for (float z = -30; z < 100; z += 50)
        Place("models/track_straight_50", {0, 0, z});
    Place("models/platform", {0, 0, 10});
    Place("models/station_building", {12, 0, 10});
    Place("models/train" + train + "_engine", {0, 0, 6});
    Place("models/coach" + train, {0, 0, -16});
    Place("models/signal", {-2.6f, 0, 24});
    Place("models/tree", {-8, -0.6f, 8});
    Place("models/tree_round", {-10, -0.6f, 20});
    Place("models/building", {-16, -0.6f, 30});
    Place("models/car", {-6, -0.6f, 0}, 90);
    Place("models/pedestrian", {3, 1.0f, 0});
    Place("models/crossing_gate", {-3.5f, -0.6f, -6});
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.75f, 0.8f, 0.86f, 1};
    RenderSettings::fogMode = FogMode::Linear;
    // Linear fog goes from none at 40 to full at 400, so it is half at 220.
    RenderSettings::fogStartDistance = 40;
    RenderSettings::fogEndDistance = 400;
    ExpectMatchesGolden(only ? "gallery_train" + train : "gallery");
}

} // namespace

// A generated model keeps no CPU copy once drawn; a new GL context (the renderer opened again)
// has the library make it again, and the picture is the same.
TEST_F(OffscreenRender, AGeneratedModelDrawnInANewContextIsMadeAgain) {
    MakeCamera({-6, 4, -8}, {0, 1.5f, 4});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({45, 60, 0});
    sun->AddComponent<Light>();
    GameObject* coach = Place("models/coach1", {0, 0, 0});
    const Mesh* mesh = coach->GetComponent<MeshRenderer>()->mesh.get();
    // Copied before the first frame, so that the check below compares against the state before
    // drawing.
    const Bounds bounds = mesh->bounds;
    const auto first = FramePixels("first.png");
    EXPECT_TRUE(mesh->vertices.empty() && mesh->indices.empty()) << "only the GPU copy is kept";
    EXPECT_EQ(mesh->bounds.center, bounds.center) << "culling still has the bounds";
    // The old backend is destroyed first. Assigning directly would create the new one while the
    // old one still existed.
    backend_.reset();
    backend_ = Engine::CreateVideoBackend();
    std::string error;
    // The size must be the same as before, since the two pictures are compared byte for byte.
    ASSERT_TRUE(backend_->Open(width_, height_, true, error)) << error;
    const auto again = FramePixels("again.png");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(again, first);
    // Two equally blank pictures would also match. This counts the pixels whose red or green
    // differs from the first pixel's. At 4 bytes a pixel, size / 40 is a tenth of the pixels: 400
    // bytes are 100 pixels, and more than 10 must differ.
    size_t lit = 0;
    for (size_t i = 0; i < first.size(); i += 4)
        lit += first[i] != first[0] || first[i + 1] != first[1];
    EXPECT_GT(lit, first.size() / 40) << "the coach is in the picture";
}
