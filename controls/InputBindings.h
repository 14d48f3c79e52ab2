#pragma once
// The driver's actions and the keys and gamepad buttons that perform them.
//
// Every action has one key the player may change (stored in the settings as "Key_" + the
// action's name, e.g. "Key_Horn" = the key's code), a fixed second key where the game always
// had one (the arrows for the throttle, Escape for pause, "/" for the key list), and a fixed
// gamepad input:
//
//   action         key     2nd key   gamepad
//   ThrottleUp     W       Up        right trigger, or left stick up
//   ThrottleDown   S       Down      left stick down
//   Brake          Space   -         left trigger (past half way), or B
//   Horn           H       -         X
//   Doors          D       -         A
//   Camera         C       -         Y
//   Pause          P       Escape    Start
//   Confirm        Return  -         A (when a tip is open it takes A before the doors)
//   Help           F1      /         Back
//   Map            M       -         right shoulder (the strip map of the line)
//   TurnLeft       Q       Left      D-pad left (the turn slider or the cab's turn lever)
//   TurnRight      E       Right     D-pad right
//
// A key may serve one action only: Rebind refuses a key that another action uses (its own
// key or a fixed second key), and keys the game keeps for itself (F3, the debug panel; Tab,
// the sky panel). A stored code that is not a key, or that clashes, reads as the default.
// All calls are main-thread; reading is a table lookup (no allocation).
#include "engine/core/Input.h"

#include <string>
#include <string_view>

enum class DriveAction : int {
    ThrottleUp,
    ThrottleDown,
    Brake,
    Horn,
    Doors,
    Camera,
    Pause,
    Confirm,
    Help,
    Map,
    TurnLeft,
    TurnRight,
    Count
};

struct InputBindings {
    static constexpr int kCount = static_cast<int>(DriveAction::Count);

    /// The action's changeable key (stored or default) and its fixed second key (None if none).
    static engine::KeyCode Key(DriveAction a);
    static engine::KeyCode SecondKey(DriveAction a);
    static engine::KeyCode DefaultKey(DriveAction a);

    /// Held this frame: either key, or the action's gamepad input.
    static bool Held(DriveAction a);
    /// Pressed or released this frame (keys or the pad button; axes count as held only).
    static bool Down(DriveAction a);
    static bool Up(DriveAction a);

    /// Makes `key` perform `a` and stores it. False with `error` (naming the action that has the
    /// key) for a key another action uses or the game keeps; nothing changes then.
    static bool Rebind(DriveAction a, engine::KeyCode key, std::string& error);
    /// Every action back to its default key (the stored choices are deleted).
    static void ResetDefaults();
    /// Reads the stored choices again (after the settings store changed under the game).
    static void Reload();

    /// "Throttle up" and so on: the English caption (stored keys and scripts never use it).
    static const char* Label(DriveAction a);
    /// The caption in the player's language (text table row "ACTION_" + the name in capitals),
    /// as the key list and the settings screen show it; the English caption without a table.
    static std::string LocalLabel(DriveAction a);
    /// "ThrottleUp": the action's name in stored keys and scripts.
    static const char* Name(DriveAction a);
    static bool FromName(std::string_view name, DriveAction& out);
    /// The keys as the player reads them ("W / Up") and the gamepad input ("RT / left stick up").
    static std::string KeysText(DriveAction a);
    static const char* PadText(DriveAction a);
};
