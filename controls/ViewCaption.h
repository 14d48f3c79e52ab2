#pragma once
// Names the camera view on the HUD, on the level's "GameManager": each time the view changes
// the name of the new view shows for `ShowSeconds` (real time, so also while a tip holds the
// game), and the caption under the camera button names the view its next press selects.
#include "engine/core/Component.h"
#include "levelrun/GameTypes.h"

#include <string>

namespace engine {
class Text;
}

class ViewCaption : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> NameText; ///< the view's name, shown after a change
    engine::Ref<engine::Text> NextText; ///< under the camera button: the next view
    float ShowSeconds = 1.6f;

    /// The name players read for a view, in the player's language (looked up on each call:
    /// called when the view changes).
    static std::string ViewName(CamView view);

    void Update() override;

  private:
    int shown_ = -1;
    float left_ = 0;
};
