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
    const int id = BuildLitBoxesScene();
    ExpectMatchesGolden("lit_boxes");
    Renderer::RemoveOverlay(id);
}

} // namespace
