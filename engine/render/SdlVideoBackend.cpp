/*
 * Runs the game's window, GL context and input on SDL2, or a hidden surface when offscreen. Open()
 * has to succeed first: it picks the SDL driver, makes the window and context, then opens the
 * Renderer and, at a window, the debug panel. After that PumpEvents() turns queued SDL events into
 * Input and Application calls and Present() swaps buffers. Positions reach Input in drawable
 * pixels with y pointing up, and the Screen size is kept equal to the drawable size of a window.
 * Fullscreen state lives both here and in Screen, and is kept in step from either side.
 */
#include "engine/render/SdlVideoBackend.h"

#include "engine/core/FrameTiming.h"
#include "engine/render/RenderScale.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/DebugPanel.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {

// The ranges work by offset, so they rely on KeyCode's letters, digits and function keys being
// consecutive: SDLK_c is two past SDLK_a and becomes KeyCode::A + 2. Keys with no match give None,
// which Key() drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // Other printable keys keep their character code, as KeyCode does for letters and digits.
    if (k > SDLK_SPACE && k < 127) return static_cast<KeyCode>(k);
    // Only codes outside the printable range get here, plus space, which the test above leaves
    // out. Delete (127) is outside it too and ends as None.
    switch (k) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    // Android's back button acts as Escape.
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    default:
        return KeyCode::None;
    }
}

class SdlVideoBackend : public VideoBackend {
  public:
    // Teardown runs in reverse order of Open(). The panel and the renderer release GL objects, so
    // they go while the context still exists, and the subsystems quit last. Each step tests its
    // own member, so an Open() that stopped halfway is undone only as far as it got.
    ~SdlVideoBackend() override {
        if (ctx_) {
            DebugPanel::Shutdown();
            Renderer::Close();
            SDL_GL_DeleteContext(ctx_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (pad_) SDL_GameControllerClose(pad_);
        if (padInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // On failure `error` holds the reason and whatever was already created stays in the members
    // for the destructor to release.
    bool Open(int width, int height, bool offscreen, std::string& error) override {
        offscreen_ = offscreen;
        RenderScale::SetAutoAllowed(!offscreen);
        // A hint rather than the environment, so a later window in the same process is not
        // sent offscreen too.
        if (offscreen) {
            // SDL chooses its video driver inside SDL_InitSubSystem, so the hint has to be set or
            // reset before that call.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        } else {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            const char* x = std::getenv("DISPLAY");
            const char* wl = std::getenv("WAYLAND_DISPLAY");
            const char* drv = std::getenv("SDL_VIDEODRIVER");
            // A variable that is set but empty counts as missing. An explicit SDL_VIDEODRIVER is
            // enough by itself, since such a driver may need no display.
            if ((!x || !*x) && (!wl || !*wl) && (!drv || !*drv)) {
                error = "there is no display to open a window on (DISPLAY is not set). Run the "
                        "game headless instead: trainsim --headless --script FILE (see "
                        "docs/scenarios.md), take a picture with trainsim --scene NAME --frames N "
                        "--screenshot FILE, or start a virtual display: xvfb-run -s \"-screen 0 "
                        "1280x800x24\" trainsim";
                return false;
            }
        }
        // Touches stay touches and the mouse stays the mouse: no synthesized duplicates.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError() +
                    (offscreen ? "; offscreen rendering needs Mesa's EGL (apt install "
                                 "libegl-mesa0 libgl1-mesa-dri)"
                               : "; check DISPLAY, or run headless with trainsim --headless");
            return false;
        }
        // Remembered separately from padInit_ so that the destructor quits only the subsystems
        // that really started.
        sdlInit_ = true;
        // Gamepads are a bonus: without the subsystem the game plays with keys and mouse.
        // Pads already plugged in arrive as "device added" events on the first pump.
        if (!offscreen) padInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        Uint32 flags = SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
        ShaderDialect dialect = ShaderDialect::GL33;
        // TRAINSIM_GLES=1 asks for OpenGL ES 3.0 only (the mobile path, on the desktop).
        const char* es = std::getenv("TRAINSIM_GLES");
        // Attempt 0 is desktop GL 3.3 core and attempt 1 is ES 3.0. Starting at 1 skips the
        // desktop try; otherwise ES is the fallback when the first try gives no context.
        int first = es && std::string(es) == "1" ? 1 : 0;
        for (int attempt = first; attempt < 2 && !ctx_; ++attempt) {
            // The attributes are read when the window and context are created, so they are set
            // before both. The reset keeps a failed 3.3 attempt from leaving settings behind for
            // the ES one.
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            if (attempt == 0) {
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
                dialect = ShaderDialect::GL33;
            } else {
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
                dialect = ShaderDialect::ES30;
            }
            // A window left from an attempt whose context failed was made for the other
            // attributes, so it is replaced, not reused.
            if (window_) SDL_DestroyWindow(window_);
            // Changes `width` and `height` themselves. On a second attempt they already fit and
            // stay as they are.
            if (!offscreen) FitToDisplay(0, width, height);
            window_ = SDL_CreateWindow("Train Driver", SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, flags);
            // Goes on to the next attempt; after the last one the check below the loop reports the
            // failure.
            if (!window_) continue;
            ctx_ = SDL_GL_CreateContext(window_);
        }
        if (!window_ || !ctx_) {
            error = std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") +
                    SDL_GetError() + "; install Mesa (apt install libgl1-mesa-dri libegl-mesa0)";
            return false;
        }
        SDL_GL_MakeCurrent(window_, ctx_);
        const char* vs = std::getenv("TRAINSIM_VSYNC");
        // Vsync is on at a window unless TRAINSIM_VSYNC is exactly "0". Offscreen it stays off, as
        // there is no display to wait for.
        bool vsync = !offscreen && !(vs && std::string(vs) == "0");
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
        // Offscreen, Screen takes the requested size directly. A window instead reports its real
        // drawable size through UpdateScreenSize() at the end, as the desktop may have given it
        // another one.
        if (offscreen) Screen::SetSize(width, height);
        if (!Renderer::Open(dialect, error)) return false;
        // The offscreen surface cannot grow; the renderer's own framebuffer follows Screen.
        Renderer::SetOffscreenTarget(offscreen, width, height);
        // The debug panel is for people at a window; offscreen pictures never show it.
        if (!offscreen && !DebugPanel::Init(window_, ctx_, dialect))
            Log::Warning("the debug panel (F3) is unavailable in this context");
        if (!offscreen) UpdateScreenSize();
        return true;
    }

    // Returns false once SDL_QUIT has been seen, but still empties the queue first, so input that
    // arrived with it is delivered.
    bool PumpEvents() override {
        // Game code may ask for fullscreen through Screen; follow it.
        if (window_ && !offscreen_ && Screen::fullScreen() != fullscreen_)
            SetFullscreen(Screen::fullScreen());
        SDL_Event e;
        bool alive = true;
        while (SDL_PollEvent(&e)) {
            // F1 is the game's help; the engine's debug panel sits on F3.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat)
                DebugPanel::Toggle();
            // Events the panel claims never reach the game. The F3 toggle comes before this test
            // so that the key can also close a panel that is taking keyboard input.
            if (DebugPanel::ProcessEvent(&e)) continue;
            switch (e.type) {
            case SDL_QUIT:
                alive = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateScreenSize();
                // A minimised window is the desktop's "in the background".
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::SetPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::SetPaused(false);
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                Application::SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Application::SetPaused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Skips mouse events SDL made from a touch, which Finger() already handles;
                // without this a finger could also press touch 0.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::InjectTouchDown(0, Px(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT) Input::InjectTouchUp(0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // With the left button held, motion drags touch 0; without it, only the hover
                // pointer moves.
                if (Input::IsFingerDown(0))
                    Input::InjectTouchMove(0, Px(e.motion.x, e.motion.y));
                else
                    Input::InjectPointer(Px(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                Finger(e.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                Key(e.key);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // One pad is used at a time, the first that opens. For this event `which` is a
                // device index, as OpenPad() expects, while the other controller events carry an
                // instance id.
                if (!pad_) OpenPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && e.cdevice.which == padId_) {
                    SDL_GameControllerClose(pad_);
                    // Cleared before the search below, whose loop runs only while there is no pad.
                    pad_ = nullptr;
                    Input::InjectPadConnected(false);
                    // Another pad still plugged in takes over.
                    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
                        if (SDL_IsGameController(i)) OpenPad(i);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // SDL's button order is the engine's (A, B, X, Y, Back, ..., DPadRight).
                if (pad_ && e.cbutton.which == padId_ &&
                    e.cbutton.button < static_cast<int>(PadButton::Count))
                    Input::InjectPadButton(static_cast<PadButton>(e.cbutton.button),
                                           e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (pad_ && e.caxis.which == padId_ &&
                    e.caxis.axis < static_cast<int>(PadAxis::Count)) {
                    // A full push of 32767 becomes 1.0. A stick pushed fully up reads -32768 and,
                    // after the sign change, comes out at about +1.
                    const auto axis = static_cast<PadAxis>(e.caxis.axis);
                    float v = e.caxis.value / 32767.0f;
                    // SDL's sticks point y down; the engine's point up.
                    if (axis == PadAxis::LeftY || axis == PadAxis::RightY) v = -v;
                    Input::InjectPadAxis(axis, v);
                }
                break;
            default:
                break;
            }
        }
        return alive;
    }

    // Device indices shift as pads come and go, so the instance id is stored to match later
    // events. If opening fails, `pad_` stays null and the next added device gets its chance.
    void OpenPad(int deviceIndex) {
        pad_ = SDL_GameControllerOpen(deviceIndex);
        if (!pad_) return;
        padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
        Input::InjectPadConnected(true);
        const char* name = SDL_GameControllerName(pad_);
        Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    }

    void Present() override {
        // Times the swap as the Present phase, including any time the swap blocks for vsync.
        ScopedPhase phase(FrameTiming::Present);
        if (window_) SDL_GL_SwapWindow(window_);
    }

    // Draws the frame again before reading it, because the back buffer's content is undefined
    // after a swap. The pixels then go through ReadPixels, an optional downscale and WritePng.
    bool Screenshot(const std::string& path, std::string& error) override {
        if (!ctx_) {
            error = "no video output is open";
            return false;
        }
        Renderer::RenderFrameRefreshed();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!Renderer::ReadPixels(rgba, w, h)) {
            error = "cannot read the frame back from the GPU";
            return false;
        }
        int pw = 0, ph = 0;
        Renderer::screenshotSize(pw, ph);
        // With a 2560x1440 screen and a requested size of 1280x720, each output pixel averages a
        // 2x2 block. When the sizes match or none was requested, the rows are written as read.
        if (pw > 0 && ph > 0 && (pw != w || ph != h)) {
            std::vector<uint8_t> small;
            Renderer::BoxDownscale(rgba, w, h, small, pw, ph);
            return Renderer::WritePng(path, small, pw, ph, error);
        }
        return Renderer::WritePng(path, rgba, w, h, error);
    }

    // Reports only an ordinary window's placement. Fullscreen, minimised and maximised windows
    // return false with the arguments untouched, since their size and position are not the ones to
    // restore later.
    bool GetPlacement(int& x, int& y, int& width, int& height) override {
        if (!window_ || offscreen_ || fullscreen_) return false;
        if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
            return false;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &width, &height);
        return width > 0 && height > 0;
    }

    void SetPlacement(int x, int y, int width, int height) override {
        if (!window_ || offscreen_) return;
        // Picks the display that contains the window's top-left corner. If none does, for example
        // after a monitor was unplugged, display 0 is used.
        int display = 0;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayBounds(i, &r) == 0 && x >= r.x && x < r.x + r.w && y >= r.y &&
                y < r.y + r.h)
                display = i;
        }
        // Needs no initial value, as FitToDisplay() fills it on every path when given a pointer.
        SDL_Rect area;
        FitToDisplay(display, width, height, &area);
        // The whole window on the display's usable area, its title bar reachable.
        x = std::clamp(x, area.x, std::max(area.x, area.x + area.w - width));
        // A usable area of 1920x1080 at the origin gives an `area` of 1904x1032 at (8, 40), so a
        // 1280x720 window asked for at y = 900 moves up to 40 + 1032 - 720 = 352. The std::max
        // keeps the upper bound from falling below the lower one, which std::clamp requires.
        y = std::clamp(y, area.y, std::max(area.y, area.y + area.h - height));
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, x, y);
        UpdateScreenSize();
    }

  private:
    // Shrinks `width` x `height` (keeping its shape) to fit the usable area of `display` (the
    // desktop without its panels), leaving room for the window's frame and title bar. The
    // area goes to `area` when asked for.
    static void FitToDisplay(int display, int& width, int& height, SDL_Rect* area = nullptr) {
        SDL_Rect r;
        // With no usable bounds the size is left alone and `area` becomes exactly the window at
        // the origin, so SetPlacement() then puts it at (0, 0).
        if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) {
            if (area) *area = SDL_Rect{0, 0, width, height};
            return;
        }
        constexpr int kFrame = 8, kTitle = 40;
        // A usable 1920x768 leaves 1904x720 for the content. The lower limits keep a tiny reported
        // area from giving a zero or negative size.
        const int w = std::max(320, r.w - 2 * kFrame), h = std::max(200, r.h - kTitle - kFrame);
        if (area) *area = SDL_Rect{r.x + kFrame, r.y + kTitle, w, h};
        if (width <= w && height <= h) return;
        // The smaller ratio wins so that both sides fit: 2560x1440 into 1904x720 gives min(0.74,
        // 0.5) = 0.5, hence 1280x720.
        const double s = std::min(double(w) / width, double(h) / height);
        Log::Info("window " + std::to_string(width) + "x" + std::to_string(height) +
                  " does not fit the screen's usable " + std::to_string(r.w) + "x" +
                  std::to_string(r.h) + "; opening it at " + std::to_string(int(width * s)) + "x" +
                  std::to_string(int(height * s)));
        width = std::max(1, int(width * s));
        height = std::max(1, int(height * s));
    }

    // Converts window coordinates, y down from the top, to drawable pixels, y up from the bottom.
    // In an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1100).
    Vector2 Px(int x, int y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        float sx = ww > 0 ? float(dw) / float(ww) : 1.0f,
              sy = wh > 0 ? float(dh) / float(wh) : 1.0f;
        return {x * sx, dh - y * sy};
    }

    void SetFullscreen(bool on) {
        if (offscreen_) return;
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Both copies are updated together. If Screen kept the old value after F11, the next
        // PumpEvents() would see a difference and switch straight back.
        fullscreen_ = on;
        Screen::setFullScreen(on);
        UpdateScreenSize();
    }

    void UpdateScreenSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // A zero size is ignored, so Screen keeps its last usable one.
        if (w > 0 && h > 0) Screen::SetSize(w, h);
    }

    void Finger(const SDL_TouchFingerEvent& f) {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // SDL gives finger positions as fractions of the window with y down: (0.25, 0.25) on a
        // 1600x1200 drawable becomes (400, 900).
        Vector2 p{f.x * dw, (1.0f - f.y) * dh};
        // Fingers take touch ids 1..9 (touch 0 is the mouse).
        int slot = -1;
        // `used_` has to be tested too, because a freed slot keeps its old finger id and unused
        // slots start with id 0.
        for (int i = 1; i < Input::kMaxTouches; ++i)
            if (fingers_[i] == f.fingerId && used_[i]) slot = i;
        if (f.type == SDL_FINGERDOWN && slot < 0) {
            // Takes the lowest free slot. When all are taken the finger gets none, and its later
            // motion and release are dropped by the check below.
            for (int i = 1; i < Input::kMaxTouches && slot < 0; ++i)
                if (!used_[i]) {
                    slot = i;
                    used_[i] = true;
                    fingers_[i] = f.fingerId;
                }
            if (slot > 0) Input::InjectTouchDown(slot, p);
            return;
        }
        if (slot < 0) return;
        if (f.type == SDL_FINGERMOTION) Input::InjectTouchMove(slot, p);
        if (f.type == SDL_FINGERUP) {
            Input::InjectTouchUp(slot);
            // Freed only after the release is injected; the slot can then serve another finger.
            used_[slot] = false;
        }
    }

    void Key(const SDL_KeyboardEvent& k) {
        bool down = k.type == SDL_KEYDOWN;
        // F11 and Alt+Enter switch fullscreen on the first press only, since auto-repeat would
        // flip it back and forth. That press is not passed on to Input.
        if (down && !k.repeat &&
            (k.keysym.sym == SDLK_F11 ||
             (k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT)))) {
            SetFullscreen(!fullscreen_);
            return;
        }
        // Input gets one key-down for each physical press, however long the key is held.
        if (k.repeat) return;
        KeyCode kc = MapKey(k.keysym.sym);
        if (kc != KeyCode::None) Input::InjectKey(kc, down);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext ctx_ = nullptr;
    bool sdlInit_ = false;
    bool padInit_ = false;
    SDL_GameController* pad_ = nullptr;
    // Meaningful only while `pad_` is set; closing a pad leaves the old id here.
    SDL_JoystickID padId_ = -1;
    bool offscreen_ = false;
    // The mode this backend last applied, which PumpEvents() compares with Screen's.
    bool fullscreen_ = false;
    // Runs parallel to `used_`, indexed by touch id. Index 0 stays unused in both because touch 0
    // belongs to the mouse.
    SDL_FingerID fingers_[Input::kMaxTouches] = {};
    bool used_[Input::kMaxTouches] = {};
};

// The bool exists only so that its initialiser runs at static initialisation and registers the
// factory without anyone calling into this code.
const bool kFactory = [] {
    Engine::SetVideoBackendFactory([] { return CreateSdlVideoBackend(); });
    return true;
}();

} // namespace

// Touches no SDL state: construction only sets defaults, and the real work waits for Open(). The
// caller owns the backend, and destroying it closes everything.
std::unique_ptr<VideoBackend> CreateSdlVideoBackend() {
    return std::make_unique<SdlVideoBackend>();
}

} // namespace engine
