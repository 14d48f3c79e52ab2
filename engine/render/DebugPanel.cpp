/*
 * Shows a Dear ImGui window over the game and lets some engine settings be edited while it runs.
 * Two file-level flags hold the panel's state: Init creates the context and its SDL and OpenGL
 * backends, Toggle flips visibility, and event handling and drawing do nothing unless both flags
 * are set. Draw rebuilds the whole window each frame from the engine's current counters, scenes
 * and cameras, and its widgets write into the engine's own settings.
 */
#include "engine/render/DebugPanel.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace engine {

namespace {
bool gInit = false;
bool gVisible = false;

// ImGui edits a plain float array, so the colour is copied out and written back only on a change;
// alpha is not offered and keeps its value.
void ColorEdit(const char* label, Color& c) {
    float v[3] = {c.r, c.g, c.b};
    if (ImGui::ColorEdit3(label, v)) c = {v[0], v[1], v[2], c.a};
}
} // namespace

// A second call returns true and ignores its arguments. Each failure undoes the steps already
// taken, in reverse order, so gInit is set only once the context and both backends exist, and a
// failed call can be repeated.
bool DebugPanel::Init(void* window, void* ctx, ShaderDialect dialect) {
    if (gInit) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window), ctx)) {
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(dialect == ShaderDialect::ES30 ? "#version 300 es"
                                                               : "#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    gInit = true;
    return true;
}

void DebugPanel::Shutdown() {
    if (!gInit) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    gInit = false;
    gVisible = false;
}

bool DebugPanel::initialized() {
    return gInit;
}
// Without a successful Init the flag stays false, so visible() does not report a panel that cannot
// draw.
void DebugPanel::Toggle() {
    gVisible = !gVisible && gInit;
}
bool DebugPanel::visible() {
    return gVisible;
}

bool DebugPanel::ProcessEvent(const void* e) {
    if (!gInit || !gVisible) return false;
    const SDL_Event* ev = static_cast<const SDL_Event*>(e);
    ImGui_ImplSDL2_ProcessEvent(ev);
    // ImGui works out its capture flags in NewFrame, so the answer reflects the panel as last
    // built: a click over the window stays with it, one beside it goes on to the game.
    ImGuiIO& io = ImGui::GetIO();
    switch (ev->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void DebugPanel::Draw() {
    if (!gInit || !gVisible) return;
    // The backends pass screen size, timing and input to ImGui, so both must run before
    // ImGui::NewFrame.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 420), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Engine (F3)")) {
        float dt = Time::smoothDeltaTime();
        ImGui::Text("%.1f fps (%.2f ms), frame %llu", dt > 0 ? 1.0f / dt : 0.0f, dt * 1000.0f,
                    static_cast<unsigned long long>(Time::frameCount()));
        const RenderStats& st = Renderer::stats();
        ImGui::Text("%d cameras, %d draw calls, %d triangles", st.cameras, st.drawCalls,
                    st.triangles);
        ImGui::Text("%d renderers drawn, %d culled, %d enabled", st.visibleRenderers,
                    st.culledRenderers, static_cast<int>(MeshRenderer::all().size()));
        ImGui::Text("screen %d x %d%s", Screen::width(), Screen::height(),
                    Screen::fullScreen() ? " (full)" : "");
        // Edited through a local copy so that a change goes through setTimeScale.
        float ts = Time::timeScale();
        if (ImGui::SliderFloat("time scale", &ts, 0.0f, 4.0f)) Time::setTimeScale(ts);
        if (ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) {
            for (Scene* s : SceneManager::loadedScenes())
                ImGui::BulletText("%s (%d roots, %d objects)", s->name.c_str(), s->rootCount(),
                                  static_cast<int>(s->objects().size()));
        }
        if (ImGui::CollapsingHeader("Cameras", ImGuiTreeNodeFlags_DefaultOpen)) {
            static std::vector<Camera*> cams;
            Camera::AllEnabled(cams);
            for (Camera* c : cams)
                ImGui::BulletText("%s depth %.0f fov %.0f%s", c->gameObject()->name.c_str(),
                                  c->depth, c->fieldOfView,
                                  c == Camera::screenCamera() ? " (screen)" : "");
        }
        if (ImGui::CollapsingHeader("Render settings")) {
            ImGui::Checkbox("fog", &RenderSettings::fog);
            ColorEdit("fog colour", RenderSettings::fogColor);
            // The combo counts from 0 and FogMode from 1: mode 2 shows as index 1, "exponential",
            // and picking index 2 stores mode 3.
            int mode = static_cast<int>(RenderSettings::fogMode) - 1;
            const char* modes[] = {"linear", "exponential", "exponential squared"};
            if (ImGui::Combo("fog mode", &mode, modes, 3))
                RenderSettings::fogMode = static_cast<FogMode>(mode + 1);
            ImGui::SliderFloat("fog density", &RenderSettings::fogDensity, 0.0f, 0.05f, "%.4f");
            ImGui::SliderFloat("fog start", &RenderSettings::fogStartDistance, 0.0f, 500.0f);
            ImGui::SliderFloat("fog end", &RenderSettings::fogEndDistance, 1.0f, 2000.0f);
            ColorEdit("ambient", RenderSettings::ambientLight);
            ColorEdit("sky", RenderSettings::skyColor);
            ColorEdit("horizon", RenderSettings::horizonColor);
        }
    }
    // ImGui needs End even when Begin returned false for a collapsed window, so it stands outside
    // the if.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace engine
