#pragma once
// Level-map content on the free-gift button: the button says whether a gift is waiting. While
// the free-gift countdown has one (`FreeGiftCountDown::FreeGiftWon`) the label reads
// `ReadyText` on the button's bright face; otherwise it shows the time to the next gift
// ("9:05") on a dimmed face, so a tap that opens nothing (the map's `showfreegift` does nothing
// without a waiting gift) is explained by the button itself. Without a live countdown the label
// keeps `ReadyText` and the bright face.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

/// Keeps the free-gift button's label and face in step with the countdown (see file comment).
class FreeGiftButton : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> Label;                     ///< the button's label; may be unset
    engine::Ref<engine::Image> Face;                     ///< the button's image; may be unset
    std::string ReadyText = "GIFT";                      ///< label while a gift is waiting
    engine::Color ReadyColor{1.0f, 0.82f, 0.2f, 1.0f};   ///< face while a gift is waiting
    engine::Color WaitColor{0.55f, 0.48f, 0.25f, 0.85f}; ///< face while counting down

    void Start() override;
    void Update() override;

  private:
    /// What the label shows now: -1 a waiting gift (or no countdown), else whole seconds left.
    int Shown() const;
    void Apply(int shown);
    int shown_ = -2; // nothing applied yet
};
