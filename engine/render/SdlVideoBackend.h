#pragma once
// The SDL2 video backend: a resizable window with an OpenGL 3.3 core (or ES 3.0) context, or
// SDL's "offscreen" driver with an EGL context when no display is wanted (Mesa software
// rendering, no X server). Installed as the engine's video backend factory at start-up.
//
// TRAINSIM_GLES=1 in the environment asks for an OpenGL ES 3.0 context only; TRAINSIM_VSYNC=0
// turns vertical sync off in a window.
//
// Window keys handled here: F11 and Alt+Enter toggle fullscreen. Everything else reaches
// engine::Input: the mouse as touch 0 and the primary pointer, touch-screen fingers as touches
// 1..9, keys (Escape is the back key). Minimising the window sends the application to the
// background (Application::SetPaused) and restoring it brings it back.
#include "engine/core/Engine.h"

#include <memory>

namespace engine {

/// Makes the SDL backend (what Engine::CreateVideoBackend returns when this module is linked).
std::unique_ptr<VideoBackend> CreateSdlVideoBackend();

} // namespace engine
