#pragma once
// The driver's cue on the HUD, on the level's "GameManager" beside the level controller:
// the next stop's name and the metres from the engine's nose to its stop zone (0 once the
// nose is in it), the next speed limit ahead and the metres to it, and on the first levels
// (up to `HintLevels`) a braking hint: when to brake for the stop, when to let the train
// roll in, when it stopped short. It also watches for an overshoot: once the engine has left
// the far end of a stop zone that has not reported an arrival, the stop can no longer be made
// (trains do not reverse). It says so at once and freezes the game (time scale 0) with the
// level's save-point panel, which offers the two ways on: `RetryStop` (a fresh train at the
// last save point, the one before that station, throttle closed) and `RestartLevel`.
//
// The level builder fills the line and the stops and limits from the route file. Distances
// are metres along the line's centre (`Line`, a polyline in world space).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}
class TrainController;

class DriverCue : public engine::Behaviour {
  public:
    // ---- set by the level builder ----
    std::vector<engine::Vector3> Line; ///< the route's centre line, points in order
    std::vector<engine::Ref<engine::GameObject>> StopZones; ///< each stop's "StopZone"
    std::vector<std::string> StopNames;                     ///< shown names, per stop
    std::vector<float> StopAt;  ///< metres along the line of each stop zone's centre
    std::vector<float> LimitAt; ///< speed zones: metres along the line
    std::vector<int> Limits;    ///< and their limits, in speed units
    // ---- scene ----
    engine::Ref<engine::Text> StopText, LimitText, HintText;
    int HintLevels = 3;       ///< levels 1..HintLevels show the braking hint
    float ZoneHalfLength = 8; ///< half the length of a stop zone's front trigger, metres
    // ---- run time ----
    float NextStopMetres = -1;  ///< nose to the next stop zone; -1 without a next stop
    float NextLimitMetres = -1; ///< nose to the next speed zone; -1 without one
    int NextLimit = 0;
    std::string Hint;         ///< the braking hint shown ("" for none)
    bool Overshot = false;    ///< an overshoot is being offered a restart
    std::string OvershotStop; ///< the stop that was missed

    void Start() override;
    void LateUpdate() override;

    /// Overshoot panel: a fresh train at the last save point, throttle and brake released.
    void RetryStop();
    /// Overshoot panel: the level from its start.
    void RestartLevel();

    /// Braking distance, metres, from `speed` (speed units) down to the halt speed with the
    /// brake held, plus the player's reaction, for a train whose speed units per m/s are
    /// `factor` and whose brake sheds a m/s in `brakeTime` seconds (TrainSelfControll).
    static float BrakingDistance(float speed, float factor, float brakeTime);

    /// Metres along the line of its point nearest `world` (the strip map places the level's
    /// features with it). Searches near the last answer first, so following one moving point
    /// is cheap.
    float Along(const engine::Vector3& world);
    /// The line's length, metres (0 without a line).
    float LineLength();

    /// One braking hint: its row in the text table and its English words.
    struct HintWords {
        std::string key;
        std::string_view english;
    };

  private:
    void Measure();
    void ShowOvershoot(TrainController& tc, const std::string& stop);
    void SetText(engine::Text* t, const std::string& s, std::string& shown);
    void Relabel(engine::GameObject* panel, const char* path, const std::string& text,
                 std::string& saved);
    void RestoreLabels();
    std::string panelText_, startLabel_; // the save-point panel's own words
    std::vector<float> along_;
    int hint_ = 0;
    int atStop_ = -1; // the stop the cue pointed at last: where a halt is reported
    engine::Ref<engine::GameObject> train_, nose_;
    std::string shownStop_, shownLimit_, shownHint_;
    const HintWords* shownHintWords_ = nullptr; // the hint whose words `Hint` holds
    int shownStopKey_ = -2, shownLimitKey_ = -2;
};
