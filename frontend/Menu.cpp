/*
 * Plays the menu's opening animation and then carries out its button operations. Start sets the
 * pieces in motion and queues DelayedMove and moveFlare by name, so the opening runs on tweens and
 * timers with no per-frame code. The button operations switch objects on and off, load scenes, or
 * hand over to the plug-in hub, the store link or the engine.
 */
#include "frontend/Menu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "frontend/PluginHub.h"
#include "frontend/SceneFader.h"
#include "frontend/StoreLink.h"
#include "frontend/UiLayout.h"

#include <algorithm>

using namespace engine;

namespace {
// An unset reference is skipped, so callers need no check of their own.
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
} // namespace

void Menu::Start() {
    // The desktop build has no device sleep timeout to lift; the window never dims.
    SyncLayout(NewTitle.get());
    SyncLayout(Strip.get());
    for (auto& b : MenuButtons)
        SyncLayout(b.get());
    // Begins at 2.2 s and ends at 2.7 s, after the sixth small button has started to grow at 2.0
    // s.
    if (NewTitle)
        Tween::MoveFrom(NewTitle.get(), {0, 400.0f, 0}, 0.5f,
                        {.delay = 2.2f, .ease = EaseType::EaseOutCirc, .axes = TweenAxes::Y});
    if (Strip)
        Tween::MoveFrom(Strip.get(), {0, -10.0f, 0}, 0.5f,
                        {.ease = EaseType::EaseOutQuad, .axes = TweenAxes::Y});
    // Lifts each button 2 units at once. With the 4 units of DelayedMove, a button laid out at y =
    // 10 stands at 12 here and ends at 16.
    for (auto& b : MenuButtons) {
        if (!b) continue;
        Transform* t = b->transform();
        t->setPosition(t->position() + Vector3(0, 2.0f, 0));
    }
    // Must fire after the lift above, because DelayedMove works out its targets from the heights
    // it finds.
    Invoke("DelayedMove", 0.1f);

    // At zero scale a button is invisible until a ScaleTo below grows it.
    for (auto& b : miniButtons) {
        Log::Info("Scale");
        if (b) b->transform()->setLocalScale({0, 0, 0});
    }
    const size_t popCount = std::min<size_t>(6, miniButtons.size());
    // Starts are 0.2 s apart: k = 0 waits 1.0 s and k = 5 waits 2.0 s. An unset entry is skipped
    // but keeps its slot, leaving a gap in the rhythm.
    for (size_t k = 0; k < popCount; ++k) {
        if (!miniButtons[k]) continue;
        Tween::ScaleTo(miniButtons[k].get(), {1, 1, 1}, 1.0f, {.delay = 1.0f + 0.2f * k});
    }

    if (SceneFader::instance) SceneFader::instance->FadeIn(true);
    Invoke("moveFlare", 10.0f);
}

void Menu::DelayedMove() {
    for (auto& b : MenuButtons) {
        if (!b) continue;
        // The target height is fixed now, before the tween's own 0.2 s delay. Only Y is tweened,
        // so the zeros for x and z do not move the button sideways.
        const float y = b->transform()->position().y + 4.0f;
        Tween::MoveTo(b.get(), {0, y, 0}, 0.2f,
                      {.delay = 0.2f, .ease = EaseType::EaseOutQuad, .axes = TweenAxes::Y});
    }
}

// The destination is read once, when the drift begins.
void Menu::moveFlare() {
    if (FlareObj && FlarePos)
        Tween::MoveTo(FlareObj.get(), FlarePos->transform()->position(), 40.0f);
}

// The fade lasts 0.8 s and the load comes at 1.0 s, so the screen is fully black for about 0.2 s
// before the scene changes. Without a fader the wait is the same.
void Menu::Play() {
    if (SceneFader::instance) SceneFader::instance->FadeIn(false);
    Invoke("GotoNext", 1.0f);
}

void Menu::GotoNext() {
    SceneManager::LoadScene("TrainSelection");
}

// The panel and the menu are exclusive: true shows the settings and hides the title camera and
// buttons, false does the reverse.
void Menu::ShowSettings(bool show) {
    Log::Info("reached here");
    SetShown(SettingsPanel, show);
    SetShown(TitleCam, !show);
    SetShown(AllButns, !show);
}

void Menu::ShowStore() {
    SetShown(TitleCam, false);
    SetShown(AllButns, false);
    SetShown(StorePanel, true);
    // Sent only after the panel has been made active above.
    if (StorePanel) StorePanel->SendMessage("TweenStore");
    // The store's free-coins video needs one loaded: the garage asks when it opens, and a
    // player who opens the store first would otherwise only hear that no advert is ready.
    PluginHub::Call("RequestRewardedVideoAd");
}

void Menu::HideMenu() {
    SetShown(TitleCam, false);
    SetShown(AllButns, false);
}

void Menu::ShowMenu() {
    SetShown(TitleCam, true);
    SetShown(AllButns, true);
}

// The exit page is hidden by its scale, not deactivated, so showing it again means restoring the
// scale.
void Menu::closeExit() {
    Log::Info("Closse");
    SetShown(TitleCam, true);
    ShowMenu();
    if (ExitPage) ExitPage->transform()->setLocalScale({0, 0, 0});
}

void Menu::Quit() {
    Engine::RequestQuit();
}

void Menu::Achievment() {
    Log::Info("Show achievements");
    PluginHub::Call("ShowAcheivments");
}

void Menu::LeaderBoard() {
    Log::Info("Leader board");
    PluginHub::Call("ShowLeaderboard");
}

void Menu::PromoCode() {
    PluginHub::Call("ShowPromoPage");
}

void Menu::SignIn() {
    SceneManager::LoadScene("Login");
}

void Menu::mGames() {
    StoreLink::OpenPublisherSearch(PublisherName);
}

// DelayedMove, moveFlare and GotoNext are also named as strings in Invoke calls, so rename them in
// both places.
ENGINE_REGISTER_TYPE(Menu, engine::Behaviour) {
    type.field("SettingsPanel", &Menu::SettingsPanel)
        .field("StorePanel", &Menu::StorePanel)
        .field("MenuButtons", &Menu::MenuButtons)
        .field("miniButtons", &Menu::miniButtons)
        .field("FlareObj", &Menu::FlareObj)
        .field("FlarePos", &Menu::FlarePos)
        .field("TitleCam", &Menu::TitleCam)
        .field("ExitPage", &Menu::ExitPage)
        .field("AllButns", &Menu::AllButns)
        .field("NewTitle", &Menu::NewTitle)
        .field("Strip", &Menu::Strip)
        .field("PublisherName", &Menu::PublisherName)
        .method("Play", &Menu::Play)
        .method("GotoNext", &Menu::GotoNext)
        .method("ShowSettings", &Menu::ShowSettings)
        .method("ShowStore", &Menu::ShowStore)
        .method("HideMenu", &Menu::HideMenu)
        .method("ShowMenu", &Menu::ShowMenu)
        .method("closeExit", &Menu::closeExit)
        .method("Quit", &Menu::Quit)
        .method("Achievment", &Menu::Achievment)
        .method("LeaderBoard", &Menu::LeaderBoard)
        .method("mGames", &Menu::mGames)
        .method("PromoCode", &Menu::PromoCode)
        .method("SignIn", &Menu::SignIn)
        .method("DelayedMove", &Menu::DelayedMove)
        .method("moveFlare", &Menu::moveFlare);
}
