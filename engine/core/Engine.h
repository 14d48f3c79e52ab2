#pragma once
// The engine's frame loop and its pluggable systems.
//
// Per frame (Engine::Frame):
//   1. pending Start hooks; fixed steps (0.02 s of scaled time each, capped): every behaviour's
//      FixedUpdate, then each system's OnFixedStep (physics step and its callbacks);
//   2. input is sampled (Input::BeginFrame, then systems' OnInput: the UI event system);
//   3. pending Start hooks, every active behaviour's Update; then due delayed calls, then due
//      routines;
//   4. LateUpdate; systems' OnLateFrame (tweens); OnRender (skipped headless);
//   5. end of frame: queued destroys, then a requested scene load.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;

/// A subsystem driven by the frame loop (physics, UI events, tweens, rendering, audio).
class System {
  public:
    virtual ~System() = default;
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnInput() {}
    virtual void OnLateFrame() {}
    virtual void OnRender() {}
    /// Before the objects of `scene` are destroyed by an unload.
    virtual void OnSceneUnloading(Scene* /*scene*/) {}
    virtual void OnEndFrame() {}
    /// Engine::Shutdown: drop all state (systems stay registered for the next Init).
    virtual void OnShutdown() {}
    /// Lower runs first within each phase.
    int order = 0;
};

/// Video output (a window, or an offscreen surface), supplied by the render module through
/// Engine::SetVideoBackendFactory. The runner creates one when it needs pixels: to play in a
/// window, or to take screenshots headless. Everything runs on the main thread.
class VideoBackend {
  public:
    virtual ~VideoBackend() = default;
    /// Opens a window of `width` x `height` pixels, or an offscreen surface when `offscreen`.
    /// On failure returns false and fills `error` with what the user can do about it.
    virtual bool Open(int width, int height, bool offscreen, std::string& error) = 0;
    /// Turns pending window events into Input injections; false once the user closed it.
    virtual bool PumpEvents() = 0;
    /// Shows the frame the systems' OnRender drew.
    virtual void Present() = 0;
    /// Renders the current frame and writes it as PNG to `path`.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    /// A window's place on the desktop (top-left corner) and its size in screen coordinates;
    /// false for an offscreen surface, or a window that is full screen or minimised.
    virtual bool GetPlacement(int& /*x*/, int& /*y*/, int& /*width*/, int& /*height*/) {
        return false;
    }
    /// Moves and sizes a window, fitted into the usable area of the display it lands on
    /// (the whole window on screen, never larger than that area).
    virtual void SetPlacement(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
};

struct EngineConfig {
    std::string contentDir; // default: the content folder next to the executable's source
    std::string dataDir;    // default: ~/.local/share/trainsim
    int screenWidth = 1280;
    int screenHeight = 800;
    bool headless = true;
};

class Engine {
  public:
    /// Sets up folders, the type registry and the build list. Safe to call again after
    /// Shutdown (tests do).
    static bool Init(const EngineConfig& cfg);
    /// Destroys every scene and object and resets time, input and schedulers. Call it before
    /// the program ends: objects and their components hold each other until the engine
    /// destroys them, so skipping it leaks them (the game's main calls it; every GoogleTest
    /// executable calls it after its last test).
    static void Shutdown();
    static bool initialized();
    /// Runs one frame that took `realDt` seconds of real time.
    static void Frame(double realDt);
    static void AddSystem(System* s);
    static void RemoveSystem(System* s);
    static const EngineConfig& config();
    /// The application asked to quit (Application::Quit).
    static bool quitRequested();
    static void RequestQuit();
    /// Called from another thread: queue work to run on the main thread at the start of the
    /// next frame.
    static void PostToMainThread(std::function<void()> fn);
    /// Calls OnGUI on every active, enabled behaviour whose Start has run, in update order (a
    /// behaviour enabled during this frame's updates waits for its Start, as for LateUpdate).
    /// The immediate-mode GUI pass (engine/ui/GUI.h) runs it once per frame; OnGUI may enable
    /// or disable behaviours.
    static void RunOnGUI();

    /// Installed once at start-up by the render module (static registration).
    static void SetVideoBackendFactory(std::function<std::unique_ptr<VideoBackend>()> factory);
    /// A new backend, or null when no render module is linked.
    static std::unique_ptr<VideoBackend> CreateVideoBackend();
};

} // namespace engine
