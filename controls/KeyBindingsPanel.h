#pragma once
// The settings screen's key list: one row per driver's action with the key that performs it;
// a click on a key starts listening, and the next key pressed becomes the action's key
// (InputBindings::Rebind: a key another action uses is refused, and the row says why).
// DEFAULTS brings every default back; BACK hides the panel. A connected gamepad's buttons are
// fixed and shown beside the keys.
//
// Lives on the panel object it fills ("Overlay/SettingsPanel/KeysPanel" in the menu); the rows
// are built the first time the panel opens, and take the player's language each time it opens.
#include "controls/InputBindings.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <array>

namespace engine {
class Text;
}

class KeyBindingsPanel : public engine::Behaviour {
  public:
    // ---- designer-set ----
    int fontSize = 24;

    // ---- run time ----
    int listening = -1; ///< the action waiting for its key, or -1
    std::array<engine::Ref<engine::Text>, InputBindings::kCount> keyTexts;
    engine::Ref<engine::Text> status;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Starts (or, for the action already listening, stops) waiting for a key for action `a`.
    void Listen(int a);
    /// Gives the listening action `key`, as a key press does; false (the reason in the status
    /// line) when refused.
    bool Assign(engine::KeyCode key);
    void ResetDefaults();
    void Close();
    /// Writes every row's keys again.
    void Refresh();
    /// Writes the title, the actions and the buttons in the player's language.
    void Words();
};
