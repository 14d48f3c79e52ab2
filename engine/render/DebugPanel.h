#pragma once
// The engine's debug panel (Dear ImGui), toggled with F3 in a window: frame rate, renderer
// counters, cameras, render settings and the time scale. Internal to the render module: the
// SDL backend owns it and feeds it events; the renderer draws it last when it is shown.
#include "engine/render/Renderer.h"

namespace engine {

/// The ImGui context and its drawing; a no-op until Init.
class DebugPanel {
  public:
    /// `window` and `glContext` are the SDL window and its GL context (opaque pointers here).
    static bool Init(void* window, void* glContext, ShaderDialect dialect);
    static void Shutdown();
    static bool initialized();
    static void Toggle();
    static bool visible();
    /// Gives an SDL event to the panel; true when the panel used it (the game should not).
    static bool ProcessEvent(const void* sdlEvent);
    /// Builds and draws the panel over the frame (called by the renderer).
    static void Draw();
};

} // namespace engine
