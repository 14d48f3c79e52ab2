#pragma once
// The failure screen: shows why the run failed (a headline and a second line per failure kind)
// and offers a retry through the loading screen or the way home. The scene "levelFailed"
// (ground contact) uses it too, with fixed texts and `msg`/`msg2` unset.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

/// Failure screen controller.
class LevelFail : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> msg;
    engine::Ref<engine::Text> msg2;
    /// Headline and second line per failure kind (index = `failTyepe`: TimeOut, Crashed,
    /// WrongStation).
    std::vector<std::string> AllMsgs;
    std::vector<std::string> msgs2;
    /// Designer-set: the text-table rows of the `AllMsgs` and `msgs2` entries, same order. On
    /// start each entry with a row takes that row's text in the player's language (it keeps
    /// its own text without a table or row), so the screen shows the failure in that language.
    std::vector<std::string> AllMsgsKeys;
    std::vector<std::string> msgs2Keys;
    /// Popped in on start.
    std::vector<engine::Ref<engine::GameObject>> AllButtons;
    /// Publisher name for the more-games store search (a release setting).
    std::string PublisherName = "Railway Studio";

    void Start() override;
    void ShowAd();
    /// Opens the failed level again through the loading screen.
    void Retry();
    void GoHome();
    void mGames();
    void MoreGames();
};
