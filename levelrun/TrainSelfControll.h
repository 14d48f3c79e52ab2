#pragma once
// On the player train object: measures the train's speed in speed units, keeps the engine
// sound in step with it once a second, forwards the door messages to the doors and passengers
// below the train and switches the in-cab tutorial prompts.
//
// Speed units: |engine body velocity| in m/s × 4.5 for trains 1 and 2 (stored `SelTrain`
// below 3), × 5.0 for the others. Limits, the HUD, the station halt threshold, the gauges and
// the engine sound all use them.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Rigidbody;
}

class TrainSelfControll : public engine::Behaviour {
  public:
    float CurSpeed = 0;  ///< current speed in speed units
    float MaxSpeed = 20; ///< top speed in speed units; the wheels stop driving at it
    /// This train's brake, measured: seconds of braking per m/s of speed it sheds with the brake
    /// held from full throttle (its stopping distance is about BrakeTime × the speed drop in
    /// m/s, plus 3.5 m). Set per train in the train table; the driver's cue times its braking
    /// hint with it.
    float BrakeTime = 3.8f;
    engine::Ref<engine::Rigidbody> engineRb;        ///< the engine's body
    static engine::Ref<TrainSelfControll> instance; ///< the player train's (set when created)
    engine::Ref<engine::GameObject> AccelHelp, BreakHelp, TurnHelp; ///< in-cab prompts
    bool CanShowHelp = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Engine sound by speed band; repeating every second from 2 s after enable.
    void TrackTheSpeed();
    void OpenAllDoors();
    void CloseAllDoors();
    void DropThem();
    void AccelHelper3D(bool enable);
    void BreakHelper3D(bool enable);
    void TurnHelper3D(bool enable);

    /// Speed units per metre per second for the stored train number.
    static float SpeedFactor();
};
