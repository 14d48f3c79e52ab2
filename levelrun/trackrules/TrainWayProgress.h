#pragma once
// The train's progress along the track-side camera stands: the way camera stands at the
// stand of the last way point volume the train entered (way point 0 from the start).
//
// It must sit on an object that receives the train's trigger callbacks: the engine body or
// the engine collider (callbacks go to a collider's object and to its body's object).
#include "cameras/WayPointContainer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Way camera tracker. Positions are world positions in metres.
class TrainWayProgress : public engine::Behaviour {
  public:
    int curPoint = 0;    ///< index of the way point the camera stands at
    int TotalPoints = 0; ///< designer-set; read by no behaviour
    engine::Ref<engine::GameObject> WayCamera;
    engine::Ref<WayPointContainer> WC;

    /// First enable: curPoint = 0 and the camera goes to way point 0's stand.
    void OnEnable() override;
    /// Until the container has listed its stands, keeps trying to place the camera.
    void Update() override;
    /// A way point volume: curPoint = its `wpIndex`, camera to its stand.
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    /// Moves the camera to the stand of way point `index`; false when that stand is not
    /// known yet (the container has not started) or does not exist.
    bool PlaceCamera(int index);
    bool enabledOnce_ = false;
    bool pending_ = false; // the first placement waits for the container
};
