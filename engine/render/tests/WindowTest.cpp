// The window path (run under a display, e.g. xvfb-run; skipped without one): a window opens,
// renders the same frame as offscreen, and the F1 debug panel draws over it.
#include "RenderTestFixture.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/render/DebugPanel.h"

#include <cstdlib>

using namespace rendertest;

namespace {

class WindowRender : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none. TearDown still runs after a skip, with backend_ null,
        // and resetting a null pointer does nothing.
        if (!d || !*d) GTEST_SKIP() << "no display; run under xvfb-run to test the window";
        engine::EngineConfig cfg;
        cfg.contentDir = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";
        cfg.screenWidth = 320;
        cfg.screenHeight = 200;
        cfg.headless = false;
        StartEngine(cfg);
        backend_ = Engine::CreateVideoBackend();
        std::string error;
        // The third argument is false here and true in the offscreen fixture: this opens a real
        // window.
        ASSERT_TRUE(backend_->Open(320, 200, false, error)) << error;
    }
    void TearDown() override {
        backend_.reset();
        EngineFixture::TearDown();
    }
    // Reads the picture before Present, because the contents of a back buffer are undefined after
    // a swap. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::vector<uint8_t> Shot() {
        Engine::Frame(1.0 / 60.0);
        backend_->PumpEvents();
        Renderer::RenderFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Renderer::ReadPixels(px, w, h));
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 200);
        backend_->Present();
        return px;
    }
    std::unique_ptr<VideoBackend> backend_;
};

TEST_F(WindowRender, DrawsTheSceneAndTheDebugPanel) {
    MakeCamera({0, 3, -7}, {0, 0.5f, 0});
    MeshBuilder b;
    b.SetColor({0.8f, 0.15f, 0.1f}).Box({0, 0.5f, 0}, {2, 2, 2});
    MakeMeshObject("Red", b.Build(), {});
    std::vector<uint8_t> plain = Shot();
    // The box is in the middle of the picture.
    size_t mid = (100 * 320 + 160) * 4;
    // `mid` is row 100, column 160 of the 320 x 200 picture; offset 0 is red and offset 2 is blue.
    EXPECT_GT(plain[mid], 100);
    EXPECT_LT(plain[mid + 2], 80);
    ASSERT_TRUE(DebugPanel::initialized());
    DebugPanel::Toggle();
    std::vector<uint8_t> withPanel = Shot();
    // Switches the panel off again, so it ends the test as it began.
    DebugPanel::Toggle();
    size_t changed = 0;
    for (size_t i = 0; i < plain.size(); i += 4)
        if (plain[i] != withPanel[i] || plain[i + 1] != withPanel[i + 1]) ++changed;
    // 2000 of the 64000 pixels is about 3 % of the frame.
    EXPECT_GT(changed, 2000u) << "the panel covers part of the frame";
}

} // namespace
