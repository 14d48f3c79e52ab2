#pragma once
// Level-complete screen content: when the screen opens while the free-gift countdown has a
// gift waiting (`FreeGiftCountDown::FreeGiftWon`), the screen's free-gift panel opens, the
// countdown starts its next ten minutes (which lowers the flag) and the panel's box pops in;
// the panel's close button pays the 500 coins (`LevelComplete.CloseFreeGift`). Without a
// waiting gift nothing opens.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Opens the free-gift panel when a gift is waiting (see file comment).
class FreeGiftOffer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Panel; ///< the free-gift panel
    engine::Ref<engine::GameObject> Box;   ///< part of the panel that pops in (may be empty)
    /// Seconds after the screen opens (game time), so the stars animate first.
    float delay = 1.5f;

    void Start() override;
    void Open();
};
