/*
 * Collects input events as they arrive and turns them into a steady picture for each frame. The
 * Inject functions record what is held and latch presses as pending; BeginFrame then moves the
 * current button state to the previous one and builds the new one. Button queries compare these
 * two snapshots, so a press or release shows for one frame. Pointer position, finger state and pad
 * axes are read live instead. Everything sits in one shared InputState, and an optional observer
 * hears of each accepted event before it is stored.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>

namespace engine {

namespace {
// The pending flags keep a press or release alive until BeginFrame has reported it, even if down
// has changed again by then. lastPos is the position at the previous report, from which the
// movement per frame is worked out.
struct Finger {
    bool down = false; // currently held (backend view)
    bool pendingDown = false;
    bool pendingUp = false;
    bool moved = false;
    Vector2 pos, lastPos;
};
// Keys and pad buttons each have four arrays: Held follows the events, Pending remembers a press
// since the last frame, and Now and Prev are the two latest snapshots. The touches array has as
// many slots as there are fingers, so filling it in BeginFrame cannot run past its end.
struct InputState {
    std::array<Finger, Input::kMaxTouches> fingers;
    std::array<Touch, Input::kMaxTouches> touches;
    int touchCount = 0;
    std::array<bool, static_cast<int>(KeyCode::Count)> keyHeld{}, keyPending{}, keyNow{}, keyPrev{};
    Vector2 pointer;
    bool mouseNow = false, mousePrev = false;
    bool padConnected = false;
    std::array<bool, static_cast<int>(PadButton::Count)> padHeld{}, padPending{}, padNow{},
        padPrev{};
    std::array<float, static_cast<int>(PadAxis::Count)> padAxis{};
    int screenW = 1280, screenH = 800;
    bool fullscreen = false;
};
InputState& S() {
    static InputState s;
    return s;
}
// Kept apart from InputState so that Reset does not remove the observer.
Input::Observer gObserver = nullptr;
void* gObserverUser = nullptr;
// Callers do their range and state checks first, so rejected events are not passed on. The event
// has the layout that Inject reads, which lets an observer record events and feed them back later.
void Notify(InputEvent::Kind kind, int id, bool down, Vector2 pos) {
    if (!gObserver) return;
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.down = down;
    e.pos = pos;
    gObserver(e, gObserverUser);
}
// Key codes serve directly as array indexes. Anything out of range becomes 0, which the callers
// treat as no key.
int KeyIndex(KeyCode k) {
    int i = static_cast<int>(k);
    return (i > 0 && i < static_cast<int>(KeyCode::Count)) ? i : 0;
}
} // namespace

int Input::touchCount() {
    return S().touchCount;
}
const Touch& Input::GetTouch(int i) {
    auto& s = S();
    // A bad index still yields a valid reference, but slot 0 may then hold a touch from an earlier
    // frame. Check touchCount first.
    if (i < 0 || i >= s.touchCount) return s.touches[0];
    return s.touches[i];
}
Vector2 Input::mousePosition() {
    return S().pointer;
}
// Button 0 is the only one that exists here, and it is driven by finger 0; other numbers read as
// not pressed.
bool Input::GetMouseButton(int b) {
    return b == 0 && S().mouseNow;
}
bool Input::GetMouseButtonDown(int b) {
    return b == 0 && S().mouseNow && !S().mousePrev;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && !S().mouseNow && S().mousePrev;
}
bool Input::GetKey(KeyCode k) {
    return KeyIndex(k) && S().keyNow[KeyIndex(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    int i = KeyIndex(k);
    return i && S().keyNow[i] && !S().keyPrev[i];
}
bool Input::GetKeyUp(KeyCode k) {
    int i = KeyIndex(k);
    return i && !S().keyNow[i] && S().keyPrev[i];
}

// Letter and digit codes equal their lower-case characters, so 'c' minus 'a' gives index 2 and
// "C". Function keys count from F1. A key without a name gives an empty string, and every
// non-empty name returned here is understood by KeyFromName.
const char* Input::KeyName(KeyCode k) {
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                           "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                           "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                     "F7", "F8", "F9", "F10", "F11", "F12"};
    const int i = static_cast<int>(k);
    if (i >= 'a' && i <= 'z') return kLetters[i - 'a'];
    if (i >= '0' && i <= '9') return kDigits[i - '0'];
    if (i >= static_cast<int>(KeyCode::F1) && i <= static_cast<int>(KeyCode::F12))
        return kF[i - static_cast<int>(KeyCode::F1)];
    switch (k) {
    case KeyCode::Tab:
        return "Tab";
    case KeyCode::Escape:
        return "Escape";
    case KeyCode::Space:
        return "Space";
    case KeyCode::Return:
        return "Return";
    case KeyCode::Backspace:
        return "Backspace";
    case KeyCode::UpArrow:
        return "Up";
    case KeyCode::DownArrow:
        return "Down";
    case KeyCode::LeftArrow:
        return "Left";
    case KeyCode::RightArrow:
        return "Right";
    case KeyCode::LeftShift:
        return "Shift";
    case KeyCode::Slash:
        return "/";
    default:
        return "";
    }
}

KeyCode Input::KeyFromName(std::string_view n) {
    std::string s(n);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "tab") return KeyCode::Tab;
    if (s == "escape" || s == "back") return KeyCode::Escape;
    if (s == "space") return KeyCode::Space;
    if (s == "return" || s == "enter") return KeyCode::Return;
    if (s == "backspace") return KeyCode::Backspace;
    if (s == "up") return KeyCode::UpArrow;
    if (s == "down") return KeyCode::DownArrow;
    if (s == "left") return KeyCode::LeftArrow;
    if (s == "right") return KeyCode::RightArrow;
    if (s == "shift") return KeyCode::LeftShift;
    if (s == "slash" || s == "/" || s == "?") return KeyCode::Slash; // ? is shifted /
    if (s.size() == 1 && s[0] >= 'a' && s[0] <= 'z') return static_cast<KeyCode>(s[0]);
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '9') return static_cast<KeyCode>(s[0]);
    // A lone "f" has already been taken as the letter. For "f5" the number is 5 and the result is
    // F1 plus 4; "f13" fails the range test and ends as None.
    if (s.size() >= 2 && s[0] == 'f') {
        int f = std::atoi(s.c_str() + 1);
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    return KeyCode::None;
}

// There is room for one observer: a new one replaces the old, and null turns notification off. The
// user pointer is handed back unchanged with each event.
void Input::SetObserver(Observer fn, void* user) {
    gObserver = fn;
    gObserverUser = user;
}

// Replays an event through the same functions a backend would call, so the usual checks apply and
// the observer is told again. An axis event carries its value in pos.x.
void Input::Inject(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::TouchDown:
        InjectTouchDown(e.id, e.pos);
        break;
    case InputEvent::Kind::TouchMove:
        InjectTouchMove(e.id, e.pos);
        break;
    case InputEvent::Kind::TouchUp:
        InjectTouchUp(e.id);
        break;
    case InputEvent::Kind::Key:
        InjectKey(static_cast<KeyCode>(e.id), e.down);
        break;
    case InputEvent::Kind::Pointer:
        InjectPointer(e.pos);
        break;
    case InputEvent::Kind::PadButton:
        InjectPadButton(static_cast<PadButton>(e.id), e.down);
        break;
    case InputEvent::Kind::PadAxis:
        InjectPadAxis(static_cast<PadAxis>(e.id), e.pos.x);
        break;
    case InputEvent::Kind::PadConnect:
        InjectPadConnected(e.down);
        break;
    }
}

void Input::InjectTouchDown(int id, Vector2 pos) {
    if (id < 0 || id >= kMaxTouches) return;
    Notify(InputEvent::Kind::TouchDown, id, true, pos);
    auto& f = S().fingers[id];
    f.pendingDown = true;
    f.down = true;
    // Setting both positions makes the new touch start without movement left from the finger's
    // previous one.
    f.pos = f.lastPos = pos;
    if (id == 0) S().pointer = pos;
}
void Input::InjectTouchMove(int id, Vector2 pos) {
    if (id < 0 || id >= kMaxTouches) return;
    auto& f = S().fingers[id];
    // Movement of a finger that is not down is dropped, so hovering neither moves the pointer nor
    // reaches the observer.
    if (!f.down) return;
    Notify(InputEvent::Kind::TouchMove, id, true, pos);
    f.pos = pos;
    f.moved = true;
    if (id == 0) S().pointer = pos;
}
void Input::InjectTouchUp(int id) {
    if (id < 0 || id >= kMaxTouches) return;
    auto& f = S().fingers[id];
    // A release without a press is ignored; otherwise BeginFrame would report an Ended for a touch
    // that did not begin.
    if (!f.down && !f.pendingDown) return;
    Notify(InputEvent::Kind::TouchUp, id, false, {});
    f.pendingUp = true;
    f.down = false;
}
bool Input::IsFingerDown(int id) {
    return id >= 0 && id < kMaxTouches && S().fingers[id].down;
}
Vector2 Input::FingerPosition(int id) {
    return (id >= 0 && id < kMaxTouches) ? S().fingers[id].pos : Vector2{};
}
void Input::InjectKey(KeyCode k, bool down) {
    int i = KeyIndex(k);
    if (!i) return;
    Notify(InputEvent::Kind::Key, i, down, {});
    S().keyHeld[i] = down;
    // The latch makes a key pressed and released between two frames still count as down for one
    // frame.
    if (down) S().keyPending[i] = true;
}
void Input::InjectPointer(Vector2 pos) {
    Notify(InputEvent::Kind::Pointer, 0, false, pos);
    S().pointer = pos;
}

namespace {
// The position in this list is the PadButton value, so the order must follow the enum. The
// assertions below compare only the counts and would not notice two swapped names.
constexpr const char* kPadButtonNames[] = {"A",
                                           "B",
                                           "X",
                                           "Y",
                                           "Back",
                                           "Guide",
                                           "Start",
                                           "LeftStick",
                                           "RightStick",
                                           "LeftShoulder",
                                           "RightShoulder",
                                           "DPadUp",
                                           "DPadDown",
                                           "DPadLeft",
                                           "DPadRight"};
constexpr const char* kPadAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                         "RightY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kPadButtonNames) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(kPadAxisNames) == static_cast<size_t>(PadAxis::Count));
// Failure is -1 and not 0 as in KeyIndex, because index 0 is a real button.
int PadIndex(PadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < static_cast<int>(PadButton::Count) ? i : -1;
}
} // namespace

bool Input::padConnected() {
    return S().padConnected;
}
bool Input::GetPadButton(PadButton b) {
    int i = PadIndex(b);
    return i >= 0 && S().padNow[i];
}
bool Input::GetPadButtonDown(PadButton b) {
    int i = PadIndex(b);
    return i >= 0 && S().padNow[i] && !S().padPrev[i];
}
bool Input::GetPadButtonUp(PadButton b) {
    int i = PadIndex(b);
    return i >= 0 && !S().padNow[i] && S().padPrev[i];
}
float Input::GetPadAxis(PadAxis a) {
    int i = static_cast<int>(a);
    if (i < 0 || i >= static_cast<int>(PadAxis::Count)) return 0;
    float v = S().padAxis[i];
    // Small deflections count as rest: 0.14 gives 0, while 0.2 is returned as 0.2. Values are not
    // rescaled, so the output jumps from 0 to about 0.15.
    return std::fabs(v) < 0.15f ? 0.0f : v;
}
// The name must match exactly, including case, unlike in KeyFromName. An unknown name sets ok to
// false and returns Count, which PadIndex rejects.
PadButton Input::PadButtonFromName(std::string_view name, bool& ok) {
    for (size_t i = 0; i < std::size(kPadButtonNames); ++i)
        if (name == kPadButtonNames[i]) {
            ok = true;
            return static_cast<PadButton>(i);
        }
    ok = false;
    return PadButton::Count;
}
PadAxis Input::PadAxisFromName(std::string_view name, bool& ok) {
    for (size_t i = 0; i < std::size(kPadAxisNames); ++i)
        if (name == kPadAxisNames[i]) {
            ok = true;
            return static_cast<PadAxis>(i);
        }
    ok = false;
    return PadAxis::Count;
}
const char* Input::PadButtonName(PadButton b) {
    int i = PadIndex(b);
    return i >= 0 ? kPadButtonNames[i] : "";
}

// Repeating the current state does nothing and is not reported. On disconnect the held buttons and
// axes are cleared here, because InjectPadButton and InjectPadAxis refuse events from then on and
// no release could arrive.
void Input::InjectPadConnected(bool connected) {
    auto& s = S();
    if (s.padConnected == connected) return;
    Notify(InputEvent::Kind::PadConnect, 0, connected, {});
    s.padConnected = connected;
    if (!connected) {
        s.padHeld.fill(false);
        s.padAxis.fill(0.0f);
    }
}
void Input::InjectPadButton(PadButton b, bool down) {
    int i = PadIndex(b);
    if (i < 0 || !S().padConnected) return;
    Notify(InputEvent::Kind::PadButton, i, down, {});
    S().padHeld[i] = down;
    if (down) S().padPending[i] = true;
}
void Input::InjectPadAxis(PadAxis a, float value) {
    int i = static_cast<int>(a);
    if (i < 0 || i >= static_cast<int>(PadAxis::Count) || !S().padConnected) return;
    // clamp would let a NaN through, so it is replaced first; infinities become 0 as well rather
    // than the end of the range.
    if (!std::isfinite(value)) value = 0;
    const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
    // Triggers run from 0 to 1 and sticks from -1 to 1: -1.5 becomes 0 on LeftTrigger but -1 on
    // LeftX.
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    Notify(InputEvent::Kind::PadAxis, i, false, {value, 0});
    S().padAxis[i] = value;
}

// Has to run once per frame before the game reads input; a second call would turn fresh presses
// into old ones. Each Prev array must be saved before its Now array is overwritten, or the Down
// and Up queries would see no change.
void Input::BeginFrame() {
    auto& s = S();
    s.padPrev = s.padNow;
    for (size_t i = 0; i < s.padNow.size(); ++i) {
        s.padNow[i] = s.padHeld[i] || s.padPending[i];
        s.padPending[i] = false;
    }
    s.touchCount = 0;
    for (int id = 0; id < kMaxTouches; ++id) {
        auto& f = s.fingers[id];
        bool active = f.down || f.pendingDown || f.pendingUp;
        if (!active) continue;
        // Touches are packed without gaps, so the index is not the finger: with fingers 0 and 2
        // down, slot 1 has fingerId 2.
        Touch& t = s.touches[s.touchCount++];
        t.fingerId = id;
        t.position = f.pos;
        // Several moves within a frame add up to one: from x 10 by way of 14 to 19 gives 9.
        t.deltaPosition = f.pos - f.lastPos;
        if (f.pendingDown) {
            // A tap that went down and up between two frames still shows as Began this
            // frame; its Ended follows on the next one.
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
            f.pendingDown = false;
            // A move that came with the press, or was left from an earlier touch, would otherwise
            // show as Moved on the next frame.
            f.moved = false;
            if (f.pendingUp) f.down = false;
        } else if (f.pendingUp) {
            t.phase = TouchPhase::Ended;
            f.pendingUp = false;
        } else if (f.moved) {
            t.phase = TouchPhase::Moved;
            f.moved = false;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        f.lastPos = f.pos;
    }
    s.mousePrev = s.mouseNow;
    // The primary pointer's button follows finger 0 (a quick tap is held for one frame).
    const auto& f0 = s.fingers[0];
    bool began = false;
    for (int i = 0; i < s.touchCount; ++i)
        if (s.touches[i].fingerId == 0 && s.touches[i].phase == TouchPhase::Began) began = true;
    // For a quick tap f0.down is already false, and began alone keeps the button pressed. On the
    // next frame both are false, which GetMouseButtonUp reports.
    s.mouseNow = f0.down || began;
    s.keyPrev = s.keyNow;
    for (size_t i = 0; i < s.keyNow.size(); ++i) {
        s.keyNow[i] = s.keyHeld[i] || s.keyPending[i];
        s.keyPending[i] = false;
    }
}

// Clears held and pending input but carries the screen size over. The pad counts as disconnected
// afterwards, so its events are ignored until InjectPadConnected is called with true.
void Input::Reset() {
    auto& s = S();
    int w = s.screenW, h = s.screenH;
    s = InputState{};
    s.screenW = w;
    s.screenH = h;
}

int Screen::width() {
    return S().screenW;
}
int Screen::height() {
    return S().screenH;
}
float Screen::dpi() {
    return 160.0f;
}
// Sizes below 1 become 1, so code that divides by the width or height does not meet a zero.
void Screen::SetSize(int w, int h) {
    S().screenW = w > 0 ? w : 1;
    S().screenH = h > 0 ? h : 1;
}
bool Screen::fullScreen() {
    return S().fullscreen;
}
void Screen::setFullScreen(bool f) {
    S().fullscreen = f;
}

} // namespace engine
