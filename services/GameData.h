#pragma once
// The game-data document: whether the player rated the app, whether the promotion code was
// used, and which cross-promotion icons were fetched. A reflected object, so scripts read it
// (`GameDataHandler::Instance.GameData.isRated`).
#include "engine/core/Object.h"

#include <string>
#include <vector>

class GameData : public engine::Object {
  public:
    bool isPromoCodeApplied = false;
    bool isRated = false;
    /// Package ids whose icons are in the icon slider.
    std::vector<std::string> miniMoregames;
    /// The common document's MiniMoreGames.version when those icons were fetched.
    int miniMoregamesVersion = 0;

    GameData() = default;
    /// Copies the fields (a new object of its own).
    GameData(const GameData& o) : engine::Object() { *this = o; }
    GameData& operator=(const GameData& o) {
        isPromoCodeApplied = o.isPromoCodeApplied;
        isRated = o.isRated;
        miniMoregames = o.miniMoregames;
        miniMoregamesVersion = o.miniMoregamesVersion;
        return *this;
    }

    bool operator==(const GameData& o) const {
        return isPromoCodeApplied == o.isPromoCodeApplied && isRated == o.isRated &&
               miniMoregames == o.miniMoregames && miniMoregamesVersion == o.miniMoregamesVersion;
    }
};
