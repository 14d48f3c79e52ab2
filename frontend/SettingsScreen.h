#pragma once
// The menu's settings rows beside the sound switch and the language list: the volume (0 to
// 100 % in steps of 10, stored "MasterVolume", heard as the listener's userVolume), the picture
// (the render scale: Auto, or 50 to 100 % of the screen's resolution, stored "RenderScale" by
// the renderer), the voice (the driver's spoken cues on or off, stored "SpokenCues", absent on)
// and the CONTROLS button that opens the key list (`KeysPanel`).
//
// Lives on the settings panel ("Overlay/SettingsPanel"); the rows are built the first time it
// opens, at `volumeY`, `pictureY` and `voiceY` (canvas units from the panel's centre).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class SettingsScreen : public engine::Behaviour {
  public:
    // ---- designer-set ----
    engine::Ref<engine::GameObject> KeysPanel; ///< the key list, opened by OpenControls
    float volumeY = 100;
    float pictureY = 20;
    float voiceY = -60;

    // ---- run time ----
    engine::Ref<engine::Text> volumeText;
    engine::Ref<engine::Text> pictureText;
    engine::Ref<engine::Text> voiceText;

    void Awake() override;
    void OnEnable() override;
    /// Writes the rows again after a change of language (one comparison a frame otherwise).
    void Update() override;

    void VolumeUp();
    void VolumeDown();
    void PictureUp();
    void PictureDown();
    /// Turns the spoken cues on or off.
    void ToggleVoice();
    void OpenControls();
    /// Writes the rows' values again, in the current language ("Auto", "On", "Off").
    void Refresh();

  private:
    int shownLanguage_ = -1;
};
