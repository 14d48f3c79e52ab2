#pragma once
// The exit web page on the device's back key (on the plug-in object): online, the back key
// shows the page loaded after the configuration arrived, or hides it when shown; offline it
// asks "Do you want to exit?" (Yes quits). The page is never shown over the start-up's
// "BaseScene", and in a level the back key is left to the level (it pauses the run). The
// page's answers arrive at PluginManager.OnWebViewAnswer.
#include "engine/core/Component.h"

class ExitWebPage : public engine::Behaviour {
  public:
    static inline engine::Ref<ExitWebPage> Instance;
    /// The exit page is on screen.
    static inline bool isWebViewShown = false;

    void Awake() override;
    void Update() override;
    void ShowWebView();
    void HideWebView();
};
