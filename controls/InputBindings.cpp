/*
 * Maps driver actions to keys and gamepad inputs, and answers whether an action is held, pressed
 * or released. A constant table holds the defaults and fixed inputs, while one shared state holds
 * the changeable keys, filled from the settings when a key is first asked for. Rebind checks a new
 * key against the whole table before it changes both the state and the settings. Scenario commands
 * registered at the end go through the same public calls as other callers, so they meet the same
 * refusals.
 */
#include "controls/InputBindings.h"

#include "engine/core/Log.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/GameTexts.h"

#include <array>

using engine::Input;
using engine::KeyCode;
using engine::PadAxis;
using engine::PadButton;

namespace {

// One action's fixed data. The pad text is only a caption: trigger and stick inputs are coded in
// PadHeld, so a change there needs the caption changed too.
struct Row {
    const char* name;
    const char* label;
    KeyCode key;
    KeyCode second;
    PadButton button; // Count: none
    const char* pad;
};

// Rows are indexed by the value of DriveAction, so they must stand in the order of the enum.
constexpr Row kRows[] = {
    {"ThrottleUp", "Throttle up (hold)", KeyCode::W, KeyCode::UpArrow, PadButton::Count,
     "RT / left stick up"},
    {"ThrottleDown", "Throttle down (hold)", KeyCode::S, KeyCode::DownArrow, PadButton::Count,
     "left stick down"},
    {"Brake", "Brake (hold)", KeyCode::Space, KeyCode::None, PadButton::B, "LT / B"},
    {"Horn", "Horn (hold)", KeyCode::H, KeyCode::None, PadButton::X, "X"},
    {"Doors", "Open / close the doors", KeyCode::D, KeyCode::None, PadButton::A, "A"},
    {"Camera", "Next camera view", KeyCode::C, KeyCode::None, PadButton::Y, "Y"},
    {"Pause", "Pause / resume", KeyCode::P, KeyCode::Escape, PadButton::Start, "Start"},
    {"Confirm", "Close a tip / next page", KeyCode::Return, KeyCode::None, PadButton::A, "A"},
    {"Help", "Show / hide these keys", KeyCode::F1, KeyCode::Slash, PadButton::Back, "Back"},
    {"Map", "Show / hide the line map", KeyCode::M, KeyCode::None, PadButton::RightShoulder, "RB"},
    {"TurnLeft", "Left track at a junction", KeyCode::Q, KeyCode::LeftArrow, PadButton::DPadLeft,
     "D-pad left"},
    {"TurnRight", "Right track at a junction", KeyCode::E, KeyCode::RightArrow,
     PadButton::DPadRight, "D-pad right"},
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(kRows) == static_cast<size_t>(DriveAction::Count));

// Keys the game uses for itself whatever the bindings say.
constexpr KeyCode kReserved[] = {KeyCode::F3, KeyCode::Tab};

// Both limits are compared strictly, so an axis at exactly 0.5 does not count as held.
constexpr float kStickThreshold = 0.5f;
constexpr float kTriggerThreshold = 0.5f;

struct State {
    std::array<KeyCode, InputBindings::kCount> keys{};
    bool loaded = false;
};
// Built on first use, so it does not depend on the order in which static objects of different
// source files are initialised.
State& S() {
    static State s;
    return s;
}

// An action out of range, Count included, reads the first row instead of running past the table.
// Functions that must refuse such a value test it themselves, as Key and Rebind do.
const Row& R(DriveAction a) {
    int i = static_cast<int>(a);
    return kRows[i >= 0 && i < InputBindings::kCount ? i : 0];
}

// Built from the name and not the index, so reordering the actions keeps the players' choices,
// while renaming one loses its stored key.
std::string StoreKey(DriveAction a) {
    return std::string("Key_") + R(a).name;
}

bool Usable(KeyCode k) {
    // A key without a name could not be shown in the key list or in messages, so it is refused
    // along with None.
    if (k == KeyCode::None || Input::KeyName(k)[0] == '\0') return false;
    for (KeyCode r : kReserved)
        if (k == r) return false;
    return true;
}

// The action other than `self` that `k` triggers, or Count.
DriveAction Owner(KeyCode k, DriveAction self,
                  const std::array<KeyCode, InputBindings::kCount>& keys) {
    for (int i = 0; i < InputBindings::kCount; ++i) {
        // Skipping the action itself lets it keep its present key or take its own second key.
        if (i == static_cast<int>(self)) continue;
        // Second keys count as well: UpArrow asked for Horn gives ThrottleUp. None would match a
        // row that has no second key, so both callers test Usable first.
        if (keys[i] == k || kRows[i].second == k) return static_cast<DriveAction>(i);
    }
    return DriveAction::Count;
}

void Load() {
    State& s = S();
    for (int i = 0; i < InputBindings::kCount; ++i)
        s.keys[i] = kRows[i].key;
    // A stored code is taken only when it is a key, not kept by the game, and not already
    // serving an earlier action; otherwise the default stays (and is said once).
    for (int i = 0; i < InputBindings::kCount; ++i) {
        const auto a = static_cast<DriveAction>(i);
        const std::string key = StoreKey(a);
        // An action with nothing stored keeps the default set above, without a warning.
        if (!engine::Prefs::HasKey(key)) continue;
        const int code = engine::Prefs::GetInt(key);
        // Zero, negative and too large numbers become None before the cast, and Usable then
        // refuses them.
        const KeyCode k = code > 0 && code < static_cast<int>(KeyCode::Count)
                              ? static_cast<KeyCode>(code)
                              : KeyCode::None;
        auto trial = s.keys;
        trial[i] = k;
        if (!Usable(k) || Owner(k, a, trial) != DriveAction::Count) {
            engine::Log::Warning("stored key " + key + " = " + std::to_string(code) +
                                 " is not a free key; " + Input::KeyName(kRows[i].key) +
                                 " is used instead (choose another in the settings)");
            // The refused code stays in the settings, so the next Load tests it again.
            continue;
        }
        s.keys[i] = k;
    }
    s.loaded = true;
}

bool PadHeld(DriveAction a) {
    if (!Input::padConnected()) return false;
    const Row& r = R(a);
    // The button is tried first; the switch below adds the axes, so Brake answers to either B or
    // the left trigger.
    if (r.button != PadButton::Count && Input::GetPadButton(r.button)) return true;
    switch (a) {
    case DriveAction::ThrottleUp:
        return Input::GetPadAxis(PadAxis::RightTrigger) > kTriggerThreshold ||
               Input::GetPadAxis(PadAxis::LeftY) > kStickThreshold;
    case DriveAction::ThrottleDown:
        return Input::GetPadAxis(PadAxis::LeftY) < -kStickThreshold;
    case DriveAction::Brake:
        return Input::GetPadAxis(PadAxis::LeftTrigger) > kTriggerThreshold;
    default:
        return false;
    }
}

} // namespace

KeyCode InputBindings::Key(DriveAction a) {
    // Held, Down and Up ask for their key here, so the first input query also triggers the load.
    if (!S().loaded) Load();
    int i = static_cast<int>(a);
    return i >= 0 && i < kCount ? S().keys[i] : KeyCode::None;
}
KeyCode InputBindings::SecondKey(DriveAction a) {
    return R(a).second;
}
KeyCode InputBindings::DefaultKey(DriveAction a) {
    return R(a).key;
}

bool InputBindings::Held(DriveAction a) {
    return Input::GetKey(Key(a)) || Input::GetKey(SecondKey(a)) || PadHeld(a);
}

// Pulling the left trigger makes Held true for Brake without a Down or an Up. One press of pad A
// is Down for both Doors and Confirm, so the caller has to choose between them.
bool InputBindings::Down(DriveAction a) {
    const PadButton b = R(a).button;
    return Input::GetKeyDown(Key(a)) || Input::GetKeyDown(SecondKey(a)) ||
           (b != PadButton::Count && Input::GetPadButtonDown(b));
}

// With W and Up both held, letting go of one gives Up for ThrottleUp while Held stays true through
// the other.
bool InputBindings::Up(DriveAction a) {
    const PadButton b = R(a).button;
    return Input::GetKeyUp(Key(a)) || Input::GetKeyUp(SecondKey(a)) ||
           (b != PadButton::Count && Input::GetPadButtonUp(b));
}

bool InputBindings::Rebind(DriveAction a, KeyCode key, std::string& error) {
    // Needed before the array write below, since R would quietly turn a bad action into the first
    // row.
    if (static_cast<int>(a) < 0 || static_cast<int>(a) >= kCount) {
        error = "no such action";
        return false;
    }
    // The clash test needs the player's real keys, and a load after the change would rebuild the
    // table over it.
    if (!S().loaded) Load();
    if (!Usable(key)) {
        const char* name = Input::KeyName(key);
        error = engine::GameTexts::Format(
            "KEYS_KEPT", "{} is kept by the game; choose another key",
            {name[0] ? std::string(name) : engine::GameTexts::Get("KEYS_THAT_KEY", "that key")});
        return false;
    }
    const DriveAction owner = Owner(key, a, S().keys);
    if (owner != DriveAction::Count) {
        error = engine::GameTexts::Format(
            "KEYS_TAKEN", "{} already does \"{}\"; choose another key or change that one first",
            {Input::KeyName(key), LocalLabel(owner)});
        return false;
    }
    S().keys[static_cast<int>(a)] = key;
    // Only a choice that differs from the default is stored; going back to the default removes the
    // entry.
    if (key == R(a).key)
        engine::Prefs::DeleteKey(StoreKey(a));
    else
        engine::Prefs::SetInt(StoreKey(a), static_cast<int>(key));
    return true;
}

void InputBindings::ResetDefaults() {
    // The entries must go before Load runs, or it would read the old choices back in.
    for (int i = 0; i < kCount; ++i)
        engine::Prefs::DeleteKey(StoreKey(static_cast<DriveAction>(i)));
    Load();
}

void InputBindings::Reload() {
    Load();
}

const char* InputBindings::Label(DriveAction a) {
    return R(a).label;
}
std::string InputBindings::LocalLabel(DriveAction a) {
    std::string key = "ACTION_";
    // Raises ASCII letters only, independent of the locale: ThrottleUp gives ACTION_THROTTLEUP.
    for (const char* c = R(a).name; *c; ++c)
        key += static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    return engine::GameTexts::Get(key, R(a).label);
}
const char* InputBindings::Name(DriveAction a) {
    return R(a).name;
}
bool InputBindings::FromName(std::string_view name, DriveAction& out) {
    // The match is exact and case-sensitive, and `out` is left untouched when no name fits.
    for (int i = 0; i < kCount; ++i)
        if (name == kRows[i].name) {
            out = static_cast<DriveAction>(i);
            return true;
        }
    return false;
}

std::string InputBindings::KeysText(DriveAction a) {
    std::string s = Input::KeyName(Key(a));
    // "/" is read as "?" (its shifted face), which is what the list always said.
    const KeyCode second = SecondKey(a);
    // Help reads "F1 / ?" by default, while Horn, which has no second key, shows its one key
    // alone.
    if (second != KeyCode::None)
        s += std::string(" / ") + (second == KeyCode::Slash ? "?" : Input::KeyName(second));
    return s;
}
const char* InputBindings::PadText(DriveAction a) {
    return R(a).pad;
}

namespace {

// Scenario scripts: `keys bind ACTION KEY` (fails like the settings screen on a clash),
// `keys reset`, and the accessor `keys.of ACTION` ("W / Up").
const bool registered = [] {
    using engine::ScenarioArgs;
    using engine::ScenarioReply;
    // This runs during static initialisation and only hands over the handlers; the bindings are
    // not touched until a script calls one.
    engine::ScenarioExtensions::RegisterCommand(
        "keys",
        [](const ScenarioArgs& a) {
            if (a.words.size() == 1 && a.words[0] == "reset") {
                InputBindings::ResetDefaults();
                return ScenarioReply{};
            }
            // Stays unset until FromName succeeds; every other path returns before it is read.
            DriveAction action;
            if (a.words.size() != 3 || a.words[0] != "bind" ||
                !InputBindings::FromName(a.words[1], action))
                return ScenarioReply::Error("keys: write `keys bind ACTION KEY` (ACTION one of "
                                            "ThrottleUp, ThrottleDown, Brake, Horn, Doors, Camera, "
                                            "Pause, Confirm, Help, Map) or `keys reset`");
            const KeyCode k = Input::KeyFromName(a.words[2]);
            std::string error;
            if (k == KeyCode::None)
                return ScenarioReply::Error("keys: unknown key '" + a.words[2] + "'");
            // A well-formed command that Rebind refuses is a Fail with its reason, whereas bad
            // wording or an unknown key is an Error.
            if (!InputBindings::Rebind(action, k, error))
                return ScenarioReply::Fail("keys: " + error);
            return ScenarioReply{};
        },
        "keys bind ACTION KEY | keys reset");
    engine::ScenarioExtensions::RegisterAccessor(
        "keys.of", [](const ScenarioArgs& a, engine::Value& out) {
            DriveAction action;
            if (a.words.size() != 1 || !InputBindings::FromName(a.words[0], action))
                return ScenarioReply::Error("keys.of: write `keys.of ACTION`, e.g. keys.of Horn");
            out = engine::Value(InputBindings::KeysText(action));
            return ScenarioReply{};
        });
    return true;
}();

} // namespace
