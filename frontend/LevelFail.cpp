/*
 * Explains a failed run and offers the ways out of it. Start pops in the buttons, restores normal
 * game speed and, when at least one text is attached, uses the run's failure kind as an index into
 * two parallel message lists that are translated in place first. Retry reads the same
 * TrainController to learn which level to open again, so both depend on that object still being
 * there.
 */
#include "frontend/LevelFail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/GameTexts.h"
#include "engine/ui/Text.h"
#include "frontend/Loading.h"
#include "frontend/PluginHub.h"
#include "frontend/ResultMusic.h"
#include "frontend/StoreLink.h"
#include "levelrun/TrainController.h"

#include <string>

using namespace engine;

namespace {
// Bounds-checked lookup that gives null for a bad index, including the -1 used when there is no
// run. The pointer refers to the string inside the list, so it must not be kept across a change of
// the list's size.
const std::string* Entry(const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[i] : nullptr;
}

// The entries of `list` that have a row in `keys`, in the player's language.
void Localize(std::vector<std::string>& list, const std::vector<std::string>& keys) {
    // Stops at the shorter list: with three messages and two keys, the third message keeps its own
    // text. The current text is passed along as the fallback.
    for (size_t i = 0; i < list.size() && i < keys.size(); ++i)
        if (!keys[i].empty()) list[i] = GameTexts::Get(keys[i], list[i]);
}
} // namespace

void LevelFail::Start() {
    Invoke("ShowAd", 0.75f);
    for (auto& b : AllButtons) {
        if (!b) continue;
        Tween::ScaleFrom(b.get(), {0.4f, 0, 0}, 1.0f,
                         {.ease = EaseType::EaseOutElastic, .axes = TweenAxes::X});
    }
    // The time scale is a global setting, so a slowed or paused value set earlier would otherwise
    // still apply on this screen.
    Time::setTimeScale(1.0f);

    // With neither text attached the run is not needed, so the lookup and its error messages are
    // skipped.
    if (msg || msg2) {
        Localize(AllMsgs, AllMsgsKeys);
        Localize(msgs2, msgs2Keys);
        TrainController* run = TrainController::instance.get();
        // The failure kind is the shared index: kind 1 takes AllMsgs[1] and msgs2[1], so both
        // lists must keep the same order.
        const int kind = run ? static_cast<int>(run->failTyepe) : -1;
        const std::string* head = Entry(AllMsgs, kind);
        const std::string* line = Entry(msgs2, kind);
        if (!run)
            Log::Error(
                "LevelFail: no failed level run to show; reach this screen by failing a level");
        else if (!head || !line)
            Log::Error(
                "LevelFail: AllMsgs and msgs2 need one entry per failure kind (3); none for " +
                std::to_string(kind));
        // Each text is set on its own; when its entry is missing, it keeps what the scene gave it,
        // even if the other one is filled.
        if (msg && head) msg->text = *head;
        if (msg2 && line) msg2->text = *line;
    }
    ResumeMusicStopEffects();
}

void LevelFail::ShowAd() {
    Log::Info("Show ad");
    PluginHub::Call("ShowInterstialAd");
}

void LevelFail::Retry() {
    TrainController* run = TrainController::instance.get();
    if (!run) {
        Log::Error("LevelFail: no level to retry; going home instead");
        SceneManager::LoadScene("Menu");
        return;
    }
    // The target must be set before the loading scene opens. CurLevel 7 gives "Level7", so level
    // scenes have to follow that naming.
    Loading::LevelToGO = "Level" + std::to_string(run->CurLevel);
    SceneManager::LoadScene("Loading");
}

void LevelFail::GoHome() {
    SceneManager::LoadScene("Menu");
}

void LevelFail::mGames() {
    StoreLink::OpenPublisherSearch(PublisherName);
}

void LevelFail::MoreGames() {}

ENGINE_REGISTER_TYPE(LevelFail, engine::Behaviour) {
    type.field("msg", &LevelFail::msg)
        .field("msg2", &LevelFail::msg2)
        .field("AllMsgs", &LevelFail::AllMsgs)
        .field("msgs2", &LevelFail::msgs2)
        .field("AllMsgsKeys", &LevelFail::AllMsgsKeys)
        .field("msgs2Keys", &LevelFail::msgs2Keys)
        .field("AllButtons", &LevelFail::AllButtons)
        .field("PublisherName", &LevelFail::PublisherName)
        .method("ShowAd", &LevelFail::ShowAd)
        .method("Retry", &LevelFail::Retry)
        .method("GoHome", &LevelFail::GoHome)
        .method("mGames", &LevelFail::mGames)
        .method("MoreGames", &LevelFail::MoreGames);
}
