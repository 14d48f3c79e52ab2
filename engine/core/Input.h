#pragma once
// Touches, the primary pointer and keys, sampled once per frame before the updates.
// Positions are in screen pixels with the origin at the bottom left. Backends (the SDL window,
// the scenario runner) inject events between frames; Engine::Frame turns them into this
// frame's state. On desktop the mouse drives touch 0 and the primary pointer.
#include "engine/math/Vector.h"

#include <cstdint>
#include <string_view>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Slash = 47,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 304,
    RightShift = 303,
    LeftControl = 306,
    PageUp = 280,
    PageDown = 281,
    Count = 320
};

/// The buttons of a gamepad, laid out as a standard controller's (A at the bottom of the four
/// face buttons, B at the right).
enum class PadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
/// A gamepad's axes: sticks from -1 to 1 (y up is positive), triggers from 0 to 1.
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// One injection as the backend made it (positions in pixels): what a replay records.
struct InputEvent {
    enum class Kind : uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        Key,
        Pointer,
        PadButton,
        PadAxis,
        PadConnect
    };
    Kind kind = Kind::Key;
    int id = 0;        ///< finger id, the KeyCode's, PadButton's or PadAxis's number
    bool down = false; ///< Key, PadButton: pressed (true) or released; PadConnect: connected
    Vector2 pos;       ///< TouchDown, TouchMove, Pointer; PadAxis: its value in pos.x
};

class Input {
  public:
    static constexpr int kMaxTouches = 10;
    static int touchCount();
    static const Touch& GetTouch(int index);
    static bool touchSupported() { return true; }
    /// Primary pointer position in pixels.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    /// The key named as in scenario scripts ("Tab", "Escape", "Space", "A", "7"), or None.
    static KeyCode KeyFromName(std::string_view name);
    /// The name KeyFromName reads ("Space", "A", "F1", "UpArrow"); "" for None or an unknown code.
    static const char* KeyName(KeyCode k);

    /// A gamepad is connected (the first one; later pads are ignored until it goes).
    static bool padConnected();
    static bool GetPadButton(PadButton b);
    static bool GetPadButtonDown(PadButton b);
    static bool GetPadButtonUp(PadButton b);
    /// -1..1 for sticks, 0..1 for triggers; small deflections (a dead zone of 0.15) read 0.
    static float GetPadAxis(PadAxis a);
    /// Names as scenario scripts write them ("A", "Start", "DPadUp"; "LeftX", "RightTrigger").
    static PadButton PadButtonFromName(std::string_view name, bool& ok);
    static PadAxis PadAxisFromName(std::string_view name, bool& ok);
    static const char* PadButtonName(PadButton b);

    // ---- backend side ----
    /// A finger goes down, moves, or lifts (positions in pixels). Finger 0 also moves the
    /// primary pointer and its button 0.
    static void InjectTouchDown(int fingerId, Vector2 pos);
    static void InjectTouchMove(int fingerId, Vector2 pos);
    static void InjectTouchUp(int fingerId);
    static bool IsFingerDown(int fingerId);
    static Vector2 FingerPosition(int fingerId);
    static void InjectKey(KeyCode k, bool down);
    static void InjectPointer(Vector2 pos);
    /// The gamepad comes or goes (hot-plug); going releases its buttons and centres its axes.
    static void InjectPadConnected(bool connected);
    static void InjectPadButton(PadButton b, bool down);
    /// `value` is clamped to the axis's range.
    static void InjectPadAxis(PadAxis a, float value);
    /// Performs a recorded injection.
    static void Inject(const InputEvent& e);
    /// Every injection is also handed to `fn(event, user)` (main thread), until set to null.
    /// One observer at a time; a replay recorder uses it.
    using Observer = void (*)(const InputEvent& e, void* user);
    static void SetObserver(Observer fn, void* user);
    /// Called by the engine once per frame, before updates.
    static void BeginFrame();
    static void Reset();
};

/// The screen (window or offscreen target) size in pixels.
struct Screen {
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int w, int h);
    static bool fullScreen();
    static void setFullScreen(bool f);
};

} // namespace engine
