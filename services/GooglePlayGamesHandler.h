#pragma once
// The games service for the game (on the plug-in object): sign-in, the leaderboard and
// achievement screens, score and achievement reports, and the merge of the game-data document
// with its cloud copy, the saved game "GameName".
//
// Cloud merge (after a CLOUD_DATA sign-in), by what the cloud and the local file hold:
//   cloud empty, local empty     fresh document, written locally and committed
//   cloud empty, local present   local document rewritten and committed
//   cloud present, local empty   cloud document written locally, not committed
//   both present                 local wins: rewritten and committed
// A failed open or read leaves the local document untouched. Every case ends by opening the
// game scene.
#include "engine/core/Component.h"
#include "services/SignInType.h"

#include <string>

class GooglePlayGamesHandler : public engine::Behaviour {
  public:
    static engine::Ref<GooglePlayGamesHandler> Instance;

    SignInType signInType = SignInType::NONE;
    bool isSignIn = false;
    /// The cloud merge has finished (successfully or not).
    bool isInitialized = false;
    /// The open snapshot's name ("" when none).
    std::string game;

    void Awake() override;

    void Initialize(SignInType type) { SignIn(type); }
    void SignIn(SignInType type);
    void ReportScore(std::string leaderboardID, int score);
    void ReportProgress(std::string achievmentID, float progress);
    void IncrementAchievement(std::string achievmentID, int steps);
    void OpenSavedGames(std::string filename);
    void Logout();

    // ---- the service's answers ----
    void OnAuthenticated(bool success, std::string message);
    void OnSavedGameOpened(bool success);
    void OnSavedGameDataRead(bool success, std::string bytes);

  private:
    void Finish();
};
