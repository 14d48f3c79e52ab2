#pragma once
// Menus played with a gamepad: the D-pad (or a flick of the left stick) moves a focus frame
// between the controls a tap could reach, A taps the focused control, B is the back key
// (Escape). The first direction pressed focuses the control nearest the screen's centre; a
// direction moves to the nearest control that way (ahead counts, sideways counts twice).
//
// A screen with pad controls of its own (the level's keys and pad, KeyboardShortcuts) sets
// `suspended` while it runs, so A there works the doors rather than the focused button.
// Runs as an engine System after the UI event system, on the main thread.
namespace engine {

class GameObject;

struct PadNavigation {
    /// True while a screen handles the pad itself.
    static bool suspended;
    /// The focused control's object, or null.
    static GameObject* focus();
};

} // namespace engine
