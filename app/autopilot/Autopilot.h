#pragma once
// The autopilot: plays a level as a careful player would, through the same controls a player
// touches. It waits for the opening, taps the door button when it shows (open, then close),
// drives with the throttle slider (the cab lever in the cab view), keeps under the limit on the
// HUD, holds the brake button to halt with the engine inside each platform's front trigger,
// sounds the horn through each level crossing, and so reaches the final station. It logs what
// it does in a few lines starting "autopilot: ".
//
// It is an engine System: it reads the level after the frame's updates (late frame) and
// injects touches for the next frame, so the game sees its taps exactly as a finger's. Started
// by `trainsim --autopilot` (ScenarioExtensions::RegisterAutopilot) or by the scenario command
// `autopilot on`. Started from the command line, a headless run quits once the result scene
// ("LevelComplete" or "LevelFail") has opened.
//
// Lifetime: one static instance, registered with the engine while enabled; it holds only Refs
// to level objects and forgets them at every scene change.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

class TrainController;
class ParkingSpot;
class AccelLiver;
class Timer;
namespace engine {
class Slider;
class Transform;
class Component;
} // namespace engine

namespace autopilot {

/// The autopilot System (see the file comment).
class Autopilot : public engine::System {
  public:
    /// The one autopilot.
    static Autopilot& instance();
    /// Starts driving from the next frame. `quitAtEnd`: ask the engine to quit (headless only)
    /// when a result scene opens.
    void Enable(bool quitAtEnd);
    /// Lets go of every control and stops driving.
    void Disable();
    bool enabled() const { return enabled_; }

    /// How the last level ended: "" while none has, else "LevelComplete" or "LevelFail".
    const std::string& outcome() const { return outcome_; }

    void OnLateFrame() override;
    void OnShutdown() override;

  private:
    struct Stop {
        engine::Ref<engine::GameObject> zone; ///< the ParkingSpot's object
        engine::Ref<engine::Transform> front; ///< its front trigger
        float halfLength = 8;                 ///< half the front trigger's length, metres
        bool wrong = false;                   ///< a wrong station: drive through
        bool missed = false;                  ///< overrun; no longer planned for
        std::string name;                     ///< the station's name, for the log
    };
    struct Zone {
        engine::Ref<engine::GameObject> object;
        int limit = 0; ///< speed zones: the limit, speed units
    };
    enum class Finger { Free, Tap, Brake, Lever }; // what the one finger is doing

    void OnSceneChanged(engine::Scene* scene);
    void Survey(TrainController& tc);
    void Progress(TrainController& tc);
    void Drive(TrainController& tc);
    void PressDoorButton(TrainController& tc);
    void Brake(bool on);
    void Throttle(TrainController& tc, float value);
    void Horn(bool on);
    void LiftFinger();
    void Click(engine::GameObject* button);
    void Report(const std::string& sceneName);
    /// Signed metres from the engine's collider to `p` along the train's heading.
    float Ahead(const engine::Vector3& p) const;

    bool enabled_ = false;
    bool quitAtEnd_ = false;
    std::string outcome_;
    engine::Scene* scene_ = nullptr;
    std::string sceneName_;
    bool level_ = false;
    bool surveyed_ = false;
    float sceneTime_ = 0;    // seconds of real time since the scene opened
    float progressTime_ = 0; // game seconds since the last progress line
    float idleTime_ = 0;     // seconds with no level controller (headless give-up)

    // The level, gathered once the train is on the track.
    engine::Ref<TrainController> controller_;
    engine::Ref<engine::Transform> engine_;
    engine::Ref<engine::GameObject> brakeButton_, hornButton_;
    engine::Ref<AccelLiver> lever_;
    engine::Ref<engine::GameObject> brakeHandle_; // the cab's brake handle
    engine::Ref<Timer> timer_;
    float lastTimeLeft_ = 0;
    std::vector<Stop> stops_;
    std::vector<Zone> crossings_, speedZones_;
    struct SignalAhead {
        engine::Ref<engine::GameObject> object, red; ///< the signal and its red lamp
    };
    std::vector<SignalAhead> signals_;
    bool arrowSeen_[2] = {false, false}; // the HUD's junction arrows as last seen
    bool holding_ = false;               // standing for a red signal
    int stopIndex_ = -1;   // the stop being driven to (index into stops_), for the log
    int brakeLogged_ = -1; // the stop whose braking has been logged

    // The controls as the autopilot holds them.
    Finger finger_ = Finger::Free;
    int fingerFrames_ = 0; // frames the finger has been in its state
    bool clickPending_ = false;
    bool hornHeld_ = false;
    bool braking_ = false; // the brake as planned (held or about to be)
    bool leverFailed_ = false;
    float doorSeen_ = -1; // scene time the door button was first seen, -1 when hidden
    float hiddenDoorSeen_ = -1;
    float waitingSince_ = -1; // an action sequence with no door button, since
    int crossingHorn_ = -1;
    bool announcedFinal_ = false;
    bool announcedDrive_ = false;
};

} // namespace autopilot
