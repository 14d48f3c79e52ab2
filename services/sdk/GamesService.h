#pragma once
// Stand-in of the games service (sign-in, leaderboards, achievements, saved games), registered
// as the stand-in `games`. Answers arrive on the main thread (through MainThread) after the
// stand-in's latency, as the service delivers them. `sdk games fail` makes sign-in fail;
// the static fields `GamesServiceStandIn::failOpen` and `failRead` make opening or reading a
// snapshot fail. Snapshots are files in the data folder: "games-service/NAME.snapshot".
//
// Scripts set a cloud copy with `call GamesServiceStandIn::SetSnapshot "GameName" "TEXT"`
// (an empty text removes it) and read commits back through `GamesServiceStandIn::commits`
// and `GamesServiceStandIn::lastCommit`.
#include <functional>
#include <string>

namespace sdk {

class GamesService {
  public:
    static void Authenticate(std::function<void(bool success, std::string message)> done);
    static void SignOut();
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
    static void ReportScore(const std::string& leaderboard, long long score);
    static void ReportProgress(const std::string& achievement, double progress);
    static void IncrementAchievement(const std::string& achievement, int steps);
    /// Opens the snapshot `name` (made empty when missing).
    static void OpenSnapshot(const std::string& name, std::function<void(bool ok)> done);
    static void ReadSnapshot(const std::string& name,
                             std::function<void(bool ok, std::string bytes)> done);
    static void CommitSnapshot(const std::string& name, const std::string& bytes,
                               std::function<void(bool ok)> done);

    /// The snapshot file of `name`, or "" when the name is not a plain name.
    static std::string SnapshotPath(const std::string& name);

    static bool failOpen;
    static bool failRead;
    static int commits;
    static std::string lastCommit;
};

} // namespace sdk
