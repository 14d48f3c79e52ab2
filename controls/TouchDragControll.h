#pragma once
// On the cab camera beside its look-around (SmoothMouseLook): a one-finger drag in DriveView
// becomes look offsets (6 × the drag from an anchor that drifts after the finger, in screen
// fractions, clamped to −2..2). Without a finger the offsets ease back to 0 (7 × frame time);
// lifting the finger sends "ResetRotation" to its own object unless `dontreset`. Drags that
// start on a control (the level controller's `mouseOverUI`) and two-finger touches are ignored.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class SmoothMouseLook;

class TouchDragControll : public engine::Behaviour {
  public:
    // Kept for content; no behaviour reads them.
    float rotateSpeed = 100;
    float invertPitch = 1;
    engine::Ref<engine::Transform> player;
    float pitch = 0;
    engine::Quaternion oRotation, CurRotation, tempQ;
    engine::Vector2 TouchPos;
    float x = 0, y = 0, x1 = 0, y1 = 0;
    engine::Vector2 PrevPos, NextPos; ///< blended each drag frame

    float offsetX = 0, offsetY = 0;        ///< look offsets, −2..2
    bool Dragging = false;                 ///< a finger is down
    float X1 = 0, Y1 = 0;                  ///< drag anchor, screen fractions
    float X2 = 0, Y2 = 0;                  ///< finger position, screen fractions
    engine::Ref<SmoothMouseLook> mouelook; ///< the look-around component on this object
    bool dontreset = false;                ///< keep the camera's rotation when the finger lifts

    void OnEnable() override;
    void Update() override;
};
