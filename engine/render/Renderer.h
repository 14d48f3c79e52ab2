#pragma once
// The OpenGL renderer: draws every enabled camera of an active object in depth order (its
// viewport, clear flags, projection and culling mask), the enabled MeshRenderers it sees
// (frustum-culled, sorted by shader, texture and mesh), lit by the sun and ambient light with
// RenderSettings fog, then the overlay passes (UI, debug panels) queued through Draw2D.
//
// It draws only once a video backend has opened a GL context and called Open(); until then,
// and headless, the engine's render hook does nothing. Everything runs on the main thread.
// Shaders are written once for OpenGL 3.3 core and OpenGL ES 3.0: only the #version line
// differs.
#include "engine/render/Mesh.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Counters of the last rendered frame.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
};

class Camera;
class Texture;

/// A corner of a textured quad placed in the world (3D texts).
struct WorldVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

/// Which GLSL dialect the current context takes.
enum class ShaderDialect { GL33, ES30 };

/// Static facade over the GL drawing code.
class Renderer {
  public:
    /// Makes the GL resources for the context that is current; false with `error` when a
    /// shader does not compile or the context lacks what is needed.
    static bool Open(ShaderDialect dialect, std::string& error);
    /// Releases the GL resources (the context must still be current).
    static void Close();
    static bool isOpen();
    /// Offscreen output of a fixed `surfaceWidth` x `surfaceHeight`: while Screen has another
    /// size, draw into the renderer's own framebuffer of the screen size instead (offscreen
    /// surfaces cannot grow).
    static void SetOffscreenTarget(bool offscreen, int surfaceWidth = 0, int surfaceHeight = 0);
    /// The shader dialect of the open context.
    static ShaderDialect dialect();
    /// Draws the whole frame (cameras, then overlays) into the bound framebuffer, sized
    /// Screen::width() x Screen::height().
    static void RenderFrame();
    /// The same, first asking overlays to refresh state computed earlier in the frame (used
    /// when a screenshot is taken after the frame's end).
    static void RenderFrameRefreshed();
    /// Waits until the rasteriser has drawn everything submitted so far (offscreen, a frame is
    /// otherwise still being drawn while the next one is prepared). For timing a frame whole.
    static void Finish();
    /// The parts of a frame, for measuring what each costs: the render benchmark draws
    /// alternate frames with one part left out (see docs/performance.md). Not for play: a
    /// skipped part is simply missing from the picture.
    enum Part : unsigned {
        kOpaque = 1,      ///< opaque meshes, the ground included
        kSky = 2,         ///< the sky dome or the gradient behind everything
        kShadows = 4,     ///< the soft shadows under objects
        kTransparent = 8, ///< blended meshes (water, glows)
        kWorldTexts = 16, ///< 3D texts and other world passes
        kOverlays = 32,   ///< UI and HUD
    };
    /// Parts (a mask of `Part`) left out of the frames drawn from now on; 0 (the default)
    /// draws everything.
    static void SetSkippedParts(unsigned parts);
    /// Has the shader combinations the camera passes and overlays use built again, over the
    /// next frames (a few milliseconds of each, after the cameras), so that the first frame of a
    /// level does not wait for them. Open() asks for it, and the loading screen again just
    /// before a level (the driver keeps a limited number of them, the least recently used go
    /// first); the first frame after a scene load is skipped. Draws nothing visible and counts
    /// in no statistics.
    static void WarmUp();
    /// True while warm-up draws are left.
    static bool warmingUp();
    /// True while RenderFrameRefreshed runs its overlays.
    static bool refreshing();
    static const RenderStats& stats();

    /// An overlay pass, called during RenderFrame after the cameras, lower `order` first; it
    /// queues Draw2D primitives. Returns an id for RemoveOverlay.
    static int AddOverlay(std::function<void()> fn, int order = 0);
    static void RemoveOverlay(int id);

    /// A world pass, called for every camera after its meshes; it queues WorldQuad()s, which
    /// are drawn depth-tested (not depth-written) and blended, seen by that camera only.
    static int AddWorldPass(std::function<void(Camera&)> fn);
    static void RemoveWorldPass(int id);
    /// Queues a quad (corners in order around it) for the current world pass.
    static void WorldQuad(const WorldVertex (&corners)[4], const Texture* tex);
    /// The world quads' vertices (6 a quad, in queue order) of the last camera drawn, as they
    /// went to the GPU; valid until the next frame. For tests.
    static std::span<const WorldVertex> worldVertices();

    /// The last rendered frame as RGBA rows, top row first, alpha forced opaque.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Screenshots (the video backend's) at `w` x `h` instead of the screen's size, box-filtered
    /// down; 0 x 0 (the default) keeps the screen's size.
    static void SetScreenshotSize(int w, int h);
    /// The size SetScreenshotSize asked for (0 x 0: none).
    static void screenshotSize(int& w, int& h);
    /// Averages `src` (sw x sh RGBA rows) into `dst` of dw x dh: each output pixel is the mean of
    /// the source pixels its area covers (whole pixels, so a whole fraction gives exact boxes).
    static void BoxDownscale(const std::vector<uint8_t>& src, int sw, int sh,
                             std::vector<uint8_t>& dst, int dw, int dh);
    /// While false, RenderFrame draws the cameras only (no UI or HUD overlays); default true.
    static void SetOverlaysShown(bool shown);

    /// Encodes RGBA rows (top first) as a PNG file; false with `error` when it cannot write.
    static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                         int height, std::string& error);

    /// The complete source of a built-in shader stage for a dialect (tests compile these).
    /// `name` is "lit", "sky", "skyclear", "ui", "world" or "blob"; `fragment` picks the stage.
    static std::string ShaderSource(const std::string& name, bool fragment, ShaderDialect d);
};

} // namespace engine
