#pragma once
// A strip map of the line across the top of the HUD: the whole route from its start to its
// end, with the stations (blue), level crossings (yellow), junctions (white) and signals (red
// or green as they show), and the train (orange) moving along it. Read from the level itself:
// the driver's cue's centre line and the scene's stations, crossings, junctions and signals,
// each placed at its distance along that line.
//
// Shown while the stored "StripMap" is not 0 (absent: shown); the Map key (M, or the pad's
// right shoulder: KeyboardShortcuts) switches it and stores the choice. On "GameManager" beside
// `DriverCue`.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
} // namespace engine
class DriverCue;
class Signal;

class StripMap : public engine::Behaviour {
  public:
    // ---- designer-set ----
    engine::Ref<DriverCue> Cue;             ///< default: the DriverCue on the same object
    engine::Ref<engine::GameObject> Parent; ///< the HUD canvas; default "GameManager/Canvas"
    float Width = 720;                      ///< canvas units
    // ---- run time ----
    engine::Ref<engine::GameObject> Strip; ///< the map's root object
    float TrainAt = 0;                     ///< 0..1 along the line
    int Stations = 0, Crossings = 0, Junctions = 0, Signals = 0;

    /// The stored "StripMap" switch (absent: shown).
    static bool ShownSetting();
    void Start() override;
    void LateUpdate() override;
    /// Shows or hides the map and stores the choice.
    void Toggle();

  private:
    engine::RectTransform* Marker(const char* name, float along, engine::Vector2 size,
                                  engine::Color color);
    float length_ = 0;
    engine::Ref<engine::RectTransform> train_;
    std::vector<engine::Ref<Signal>> signals_;
    std::vector<engine::Ref<engine::Image>> signalImages_;
};
