#pragma once
// The loading screen between the front end and a level: a fixed 100-step bar animation, a
// random tip, then the scene named by `LevelToGO` opens.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

/// Loading screen controller (one per "Loading" scene).
class Loading : public engine::Behaviour {
  public:
    /// Filled image showing the progress (fill = value × 0.01).
    engine::Ref<engine::Image> Bar;
    /// Progress, 0 to 100.
    int value = 0;
    /// Text showing the tip; may be unset.
    engine::Ref<engine::Text> infotext;
    /// Scene the loading screen opens. Process-wide; every path into "Loading" sets it first.
    static std::string LevelToGO;

    void Start() override;
    /// One step per frame until the bar is full, then loads `LevelToGO`.
    engine::Routine LoadLevel();
};
