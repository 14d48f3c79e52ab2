#include "services/sdk/GamesService.h"

#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"
#include "services/GameDataFile.h"
#include "services/MainThread.h"
#include "services/sdk/StandIn.h"

#include <cctype>
#include <filesystem>

namespace sdk {

// StandIns::Reset does not touch these fields, so a switch turned on by one test stays on until it
// is set back.
bool GamesService::failOpen = false;
bool GamesService::failRead = false;
int GamesService::commits = 0;
std::string GamesService::lastCommit;

namespace {

StandIn& S() {
    return StandIns::Get("games");
}

/// Runs `fn(filled)` on the main thread after the stand-in's latency.
void Later(std::function<void(bool)> fn) {
    // The outer lambda runs on the worker thread and does no more than pass the call on, so `fn`
    // may touch main-thread state.
    S().Answer(
        [fn = std::move(fn)](bool filled) { MainThread::Call([fn, filled] { fn(filled); }); });
}

bool WriteSnapshot(const std::string& name, const std::string& bytes) {
    const std::string path = GamesService::SnapshotPath(name);
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    return GameDataFile::WriteAtomic(path, bytes, error);
}

} // namespace

std::string GamesService::SnapshotPath(const std::string& name) {
    if (name.empty() || name.size() > 64) return {};
    // Without separators or dots the file cannot leave its folder: "save_1" is accepted, "../x"
    // gives "". The cast is needed because isalnum is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return {};
    return engine::Paths::persistentData() + "/games-service/" + name + ".snapshot";
}

void GamesService::Authenticate(std::function<void(bool, std::string)> done) {
    S().Record("Authenticate");
    Later([done](bool filled) { done(filled, filled ? "" : " (sign-in failed)"); });
}

void GamesService::SignOut() {
    S().Record("SignOut");
}

void GamesService::ShowLeaderboardUI() {
    S().Record("ShowLeaderboardUI");
}

void GamesService::ShowAchievementsUI() {
    S().Record("ShowAchievementsUI");
}

void GamesService::ReportScore(const std::string&, long long) {
    S().Record("ReportScore");
}

void GamesService::ReportProgress(const std::string&, double) {
    S().Record("ReportProgress");
}

void GamesService::IncrementAchievement(const std::string&, int) {
    S().Record("IncrementAchievement");
}

void GamesService::OpenSnapshot(const std::string& name, std::function<void(bool)> done) {
    S().Record("OpenSnapshot");
    const bool fail = failOpen || SnapshotPath(name).empty();
    // The outcome is fixed at the call and ignores the fill setting, so `sdk games fail` does not
    // fail an open.
    Later([done, fail](bool) { done(!fail); });
}

void GamesService::ReadSnapshot(const std::string& name,
                                std::function<void(bool, std::string)> done) {
    S().Record("ReadSnapshot");
    const bool fail = failRead;
    const std::string path = SnapshotPath(name);
    // The file is read at delivery, so a commit made during the latency is seen. A missing file
    // answers ok with empty bytes.
    Later([done, fail, path](bool) {
        std::string bytes;
        if (!fail && !path.empty() && std::filesystem::exists(path)) {
            // The service caps a snapshot; so does the stand-in.
            if (std::filesystem::file_size(path) <= GameDataFile::kMaxBytes)
                engine::Paths::ReadFile(path, bytes);
        }
        done(!fail, bytes);
    });
}

void GamesService::CommitSnapshot(const std::string& name, const std::string& bytes,
                                  std::function<void(bool)> done) {
    S().Record("CommitSnapshot");
    // The write happens before this returns and only the answer is delayed, so `commits` and
    // `lastCommit` can change before `done` runs.
    const bool ok = WriteSnapshot(name, bytes);
    if (ok) {
        ++commits;
        lastCommit = bytes;
    }
    if (done) Later([done, ok](bool) { done(ok); });
}

namespace {
// SetSnapshot bypasses Record and the commit fields, so a cloud copy set up by a script does not
// count as a commit.
struct GamesServiceStandIn : engine::Object {
    static void SetSnapshot(std::string name, std::string text) {
        const std::string path = GamesService::SnapshotPath(name);
        if (path.empty()) return;
        std::error_code ec;
        if (text.empty())
            std::filesystem::remove(path, ec);
        else
            WriteSnapshot(name, text);
    }
};
} // namespace

} // namespace sdk

ENGINE_REGISTER_TYPE_NAMED(GamesServiceStandIn, sdk::GamesServiceStandIn, void) {
    type.field("failOpen", &sdk::GamesService::failOpen);
    type.field("failRead", &sdk::GamesService::failRead);
    type.field("commits", &sdk::GamesService::commits);
    type.field("lastCommit", &sdk::GamesService::lastCommit);
    type.method("SetSnapshot", &sdk::GamesServiceStandIn::SetSnapshot);
}
