// The same frame through an OpenGL ES 3.0 context: every built-in shader compiles as GLSL ES
// 3.00 and the picture matches the desktop one.
#include "RenderTestFixture.h"

#include <cstdlib>

using namespace rendertest;

namespace {

class GlesRender : public OffscreenRender {
  protected:
    void SetUp() override {
        setenv("TRAINSIM_GLES", "1", 1);
        OffscreenRender::SetUp();
    }
    void TearDown() override {
        OffscreenRender::TearDown();
        unsetenv("TRAINSIM_GLES");
    }
};

TEST_F(GlesRender, LitSceneMatchesTheDesktopGolden) {
    ASSERT_EQ(Renderer::dialect(), ShaderDialect::ES30);
    MakeCamera({0, 3, -7}, {0, 0.5f, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    MeshBuilder b;
    b.SetColor({0.3f, 0.6f, 0.25f}).Box({0, -0.05f, 0}, {20, 0.1f, 40});
    MakeMeshObject("Ground", b.Build(), {});
    b.SetColor({0.8f, 0.15f, 0.1f}).Box({0, 0.5f, 0}, {1, 1, 1});
    MakeMeshObject("Red", b.Build(), {-1.2f, 0, 0});
    b.SetColor({0.9f, 0.8f, 0.2f}).Cylinder({0, 0.75f, 0}, 0.5f, 1.5f, MeshBuilder::Axis::Y, 16);
    MakeMeshObject("Yellow", b.Build(), {1.2f, 0, 1});
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.7f, 0.75f, 0.8f, 1};
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 40;
    int id = Renderer::AddOverlay([] {
        Draw2D::Rect({10, 160, 120, 30}, {0, 0, 0, 0.5f});
        Draw2D::Text("Speed 42", {10, 160, 120, 30}, 20, Color::white(), TextAlign::MiddleCenter);
    });
    ExpectMatchesGolden("lit_boxes");
    Renderer::RemoveOverlay(id);
}

} // namespace
