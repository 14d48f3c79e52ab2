#pragma once
// Draws the advert a stand-in network shows, over every scene (on the plug-in object): a
// full-screen panel naming the network and the advert, the seconds it has left, and a close
// button that ends it early (a rewarded video closed early pays nothing).
#include "engine/core/Component.h"

class StandInAdPanel : public engine::Behaviour {
  public:
    void OnGUI() override;
    /// Closes the advert on screen, as the panel's close button does.
    void CloseAdvert();
};
