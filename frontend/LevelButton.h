#pragma once
// One marker of the level map. The map sets `LevelNum`, `starsGot`, `unLocked` and the flare
// while it opens; the marker shows them when it starts.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class TextMesh;
}

/// Level map marker (one per level, children of the map's `LevelContainer`).
class LevelButton : public engine::Behaviour {
  public:
    /// Level number, 1-based (set by the map).
    int LevelNum = 0;
    /// Best stars of the level, 0 to 3 (set by the map).
    int starsGot = 0;
    /// The three star objects; the first `starsGot` show on an unlocked marker.
    std::vector<engine::Ref<engine::GameObject>> StarImages;
    /// Shown on unlocked markers.
    engine::Ref<engine::GameObject> GreenSignal;
    /// The two 3D texts showing the number.
    engine::Ref<engine::TextMesh> LevelText;
    engine::Ref<engine::TextMesh> LevelText2;
    bool unLocked = false;
    /// Shown on the newest unlocked marker; turns −1° per frame while shown.
    engine::Ref<engine::GameObject> FlareEffect;
    /// Content: shown on locked markers only (a grey cap and padlock), so a locked level reads
    /// as locked at a glance and not only by its missing signal; may be unset.
    engine::Ref<engine::GameObject> LockedLook;

    void Start() override;
    void Update() override;
};
