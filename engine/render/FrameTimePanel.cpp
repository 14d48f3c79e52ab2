// The frame-time panel, switched with F4: where the main thread's time went over the last half
// second (update, physics, render submit, rasteriser wait, present, idle), the frame rate, the
// draw calls and the render scale, in the top-right corner over everything else.
#include "engine/core/Engine.h"
#include "engine/core/FrameTiming.h"
#include "engine/core/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"

#include <cstdio>

namespace engine {

namespace {

bool gShown = false;
char gText[512];
double gLastRefresh = -1;

void Refresh() {
    const FramePhases& a = FrameTiming::average();
    const RenderStats& st = Renderer::stats();
    double fps = a.total > 0 ? 1000.0 / a.total : 0;
    std::snprintf(gText, sizeof gText,
                  "frame    %6.2f ms  %5.1f fps\n"
                  "update   %6.2f ms\n"
                  "physics  %6.2f ms\n"
                  "submit   %6.2f ms\n"
                  "raster   %6.2f ms\n"
                  "present  %6.2f ms\n"
                  "idle     %6.2f ms\n"
                  "draws %d  tris %d\n"
                  "scale %.2f (%s)",
                  a.total, fps, a.update, a.physics, a.submit, a.raster, a.present, a.idle,
                  st.drawCalls, st.triangles, RenderScale::current(),
                  RenderScale::setting() > 0 ? "set" : "auto");
}

class FrameTimeHook : public System {
  public:
    FrameTimeHook() { order = 99; }
    void OnInput() override {
        if (Input::GetKeyDown(KeyCode::F4)) gShown = !gShown;
    }
    void OnShutdown() override { gShown = false; }
};

const bool kRegistered = [] {
    static FrameTimeHook hook;
    Engine::AddSystem(&hook);
    Renderer::AddOverlay(
        [] {
            if (!gShown) return;
            double now = FrameTiming::NowMs();
            if (gLastRefresh < 0 || now - gLastRefresh > 500) {
                Refresh();
                gLastRefresh = now;
            }
            float w = 300, h = 250;
            Rect box{static_cast<float>(Screen::width()) - w - 10,
                     static_cast<float>(Screen::height()) - h - 10, w, h};
            Draw2D::Rect(box, {0, 0, 0, 0.65f});
            Draw2D::Text(gText, {box.x + 10, box.y + 8, w - 20, h - 16}, 22, {1, 1, 1, 1},
                         TextAlign::UpperLeft);
        },
        1000);
    return true;
}();

} // namespace

} // namespace engine
