#pragma once
// Turns touches (engine/core/Input.h) into pointer events on UI elements, once per frame
// right after input is sampled (an engine System registered at start-up).
//
// A pointer ray cast hits the topmost enabled raycast-target graphic under the point (see
// UIDrawList for the order; canvases with `raycasts` false are skipped; inactive objects and
// disabled components never take part). The events go to behaviours by their overridden
// hooks, the way retained UIs usually route them:
//  - enter/exit: every object from the hit object up to (not including) the first object
//    still under the pointer;
//  - down: the first object from the hit object upwards that handles OnPointerDown (all its
//    behaviours that do get it); without one, the first that handles OnPointerClick becomes
//    the pressed object;
//  - drag: the first object upwards that handles OnDrag; drags start once the finger moved
//    `dragThreshold` pixels (at once for sliders). If the drag object is not the pressed
//    object, the pressed object gets its up at the start of the drag and no click follows;
//  - up: to the pressed object; click: to the pressed object when the first click handler
//    above the point of release is that same object (and the touch was not cancelled).
// A behaviour handles an event when its class overrides the hook (TypeInfo::pointerHooks).
// Pointer ids are finger ids; the mouse hovering without a button is pointer -1.
#include "engine/core/Engine.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

/// Pointer event routing for the retained UI (see the file comment).
class EventSystem : public System {
  public:
    /// Pixels a finger must move before a drag begins.
    static float dragThreshold;

    /// A finger (`pointerId` >= 0) or the primary pointer (-1: finger 0 while down, else the
    /// hovering mouse) is over a raycast-target UI element, as of this frame's input.
    static bool IsPointerOverUI(int pointerId = -1);
    /// The object of the topmost raycast-target graphic at a screen point (pixels), or null,
    /// as the UI stood at the last layout of this frame.
    static GameObject* RaycastUI(Vector2 screenPx);
    /// The object under a pointer / pressed by it this frame (null when none).
    static GameObject* HoveredObject(int pointerId);
    static GameObject* PressedObject(int pointerId);
    /// Presses `target` as a finger landing on it would: enter, then down to the nearest
    /// handler at or above it. For keyboard shortcuts of on-screen controls (a held key holds
    /// the control). `pointerId` 100 and up never clash with fingers; the pointer stays down
    /// until SimulateRelease.
    static void SimulatePress(GameObject* target, int pointerId = 100);
    /// Lifts a simulated pointer: up, a click when the target still handles it, exit.
    static void SimulateRelease(int pointerId = 100);
    /// Forgets every pointer (no events are sent).
    static void Reset();

    void OnInput() override;
    void OnShutdown() override { Reset(); }
};

} // namespace engine
