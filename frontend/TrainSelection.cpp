/*
 * Runs the garage screen: browsing six trains, buying one and going on with it. `index` is the
 * train on show, counted from 1, while the lists count from 0; Prefs holds the balance, the locks
 * and the saved choice. Next, Prev and BuyTrain change the index or the store and then call
 * CheckLocks, which sets up the whole display from those two. Start must therefore settle the
 * index before its own call, and Update picks up changes that other components store.
 */
#include "frontend/TrainSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "frontend/PluginHub.h"
#include "frontend/SceneFader.h"
#include "persistence/ProgressKeys.h"

#include <climits>
#include <random>
#include <string>

using namespace engine;

Ref<TrainSelection> TrainSelection::_inst;

namespace {
constexpr int kTrainCount = 6;

std::string StatusKey(int train) {
    return "TrainStatus" + std::to_string(train);
}

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetShown(const Ref<Text>& text, bool shown) {
    if (text) text->gameObject()->SetActive(shown);
}

// An index outside the list is ignored, so a list filled with fewer than six entries simply shows
// nothing for the later trains.
void SetShown(const std::vector<Ref<GameObject>>& list, int i, bool shown) {
    if (i >= 0 && i < static_cast<int>(list.size())) SetShown(list[i], shown);
}

// A fixed seed keeps headless runs repeatable.
std::mt19937 nudgeDice(11u);
} // namespace

void TrainSelection::Awake() {
    _inst = this;
}

void TrainSelection::Start() {
    for (auto& b : AllButtons) {
        if (!b) continue;
        Tween::ScaleFrom(b.get(), {0.4f, 0, 0}, 1.0f,
                         {.ease = EaseType::EaseOutSine, .axes = TweenAxes::X});
    }
    // Written at each start, so train 1 is owned even in an empty store and the fallback selection
    // below can be played.
    Prefs::SetInt("TrainStatus1", 1);
    if (!Prefs::HasKey("SelTrain")) Prefs::SetInt("SelTrain", 1);
    SelTrain = Prefs::GetInt("SelTrain");
    // A stored selection outside 1..6 (an edited or damaged store) would index past the lists.
    index = (SelTrain >= 1 && SelTrain <= kTrainCount) ? SelTrain : 1;
    CheckLocks();
    if (SceneFader::instance) SceneFader::instance->FadeIn(true);
    ShowBalance();
    PluginHub::Call("RequestRewardedVideoAd");
}

void TrainSelection::Update() {
    // Polled, so that money added by another component shows without a message to this one.
    ShowBalance();
    // An unlock of train 2 stored by any component (a completed share) shows at once. Only a
    // changed lock refreshes: a refresh every frame would restart the sheet's pop-in for ever.
    if (index == 2 && ShareToUnlock && ShareToUnlock->activeSelf() &&
        Prefs::GetInt(StatusKey(2)) != 0)
        CheckLocks();
}

// Takes the train's number from 1: train 3 reads TrainPrices[2]. A number outside the list gives
// 0.
int TrainSelection::Price(int train) const {
    return train >= 1 && train <= static_cast<int>(TrainPrices.size()) ? TrainPrices[train - 1] : 0;
}

void TrainSelection::ShowBalance() {
    const int money = Prefs::GetInt("TotalMoney");
    // Rebuild the text only when the balance changed, so steady frames allocate nothing.
    if (!MoneyAvailText || money == shownMoney_) return;
    shownMoney_ = money;
    MoneyAvailText->text = std::to_string(money);
}

// Shows the train at `index` in one of three states: owned with Play, locked train 2 with the
// share offer, or another locked train with its price and Buy. Everything belonging to the other
// trains is hidden first, and each branch sets all the buttons, so nothing is left over from the
// train shown before.
void TrainSelection::CheckLocks() {
    const int i = index - 1;
    if (i >= 0 && i < static_cast<int>(AllSpecs.size()) && AllSpecs[i]) {
        GameObject* sheet = AllSpecs[i].get();
        // A pop-in cut short leaves a partial width, and a tween "from" a scale ends at the scale
        // it finds. Stopping it and restoring 0.8 first keeps fast browsing from shrinking the
        // sheet.
        Tween::Stop(sheet);
        sheet->transform()->setLocalScale({0.8f, 0.8f, 1.0f});
        Tween::ScaleFrom(sheet, {0.5f, 0, 0}, 0.5f,
                         {.ease = EaseType::EaseOutSine, .axes = TweenAxes::X});
    }
    SetShown(Prevbtn, index != 1);
    SetShown(Nextbtn, index != kTrainCount);
    HideAllTrains();
    SetShown(AllTrains, i, true);
    SetShown(AllSpecs, i, true);
    SetShown(AllTitles, i, true);
    SetShown(ShareToUnlock, false);

    // Any value but 0 counts as owned here, and an absent key reads as locked.
    if (Prefs::GetInt(StatusKey(index)) != 0) {
        SetShown(PriceText, false);
        SetShown(PriceParent, false);
        SetShown(Buy, false);
        SetShown(Play, true);
    } else if (index == 2) {
        SetShown(ShareToUnlock, true);
        SetShown(PriceText, false);
        SetShown(PriceParent, false);
        SetShown(Buy, false);
        SetShown(Play, false);
    } else {
        SetShown(PriceText, true);
        if (PriceText) PriceText->text = std::to_string(Price(index));
        SetShown(PriceParent, true);
        SetShown(Buy, true);
        SetShown(Play, false);
    }
    ShowBalance();
}

void TrainSelection::HideAllTrains() {
    for (auto* list : {&AllTrains, &AllSpecs, &AllTitles})
        for (auto& g : *list)
            SetShown(g, false);
}

// Shifts the camera's DiffValue.x by a random amount of at most 0.001 either way. It goes through
// the type registry: the first component of Cam with a field of that name is used and the search
// ends there, even if the field is not a Vector3. Renaming the field would turn this into a silent
// no-op.
void TrainSelection::NudgeTurntable() {
    if (!Cam) return;
    std::uniform_real_distribution<float> jitter(-0.001f, 0.001f);
    const float dx = jitter(nudgeDice);
    // The orbit camera lives in another room; reach its public DiffValue by name.
    for (auto& c : Cam->components()) {
        const TypeInfo* t = c->type();
        const FieldInfo* f = t ? t->FindField("DiffValue") : nullptr;
        if (!f) continue;
        Value v = f->get(c.get());
        if (auto* d = std::get_if<Vector3>(&v.v)) {
            Vector3 n = *d;
            n.x += dx;
            // The sum was made in a local copy, so it has to be set back on the component.
            f->set(c.get(), n);
        }
        return;
    }
}

void TrainSelection::Next() {
    // Train 6 is the last, so nothing happens there, not even the nudge. The 5 has to follow
    // kTrainCount if trains are added.
    if (index > 5) return;
    index += 1;
    NudgeTurntable();
    CheckLocks();
}

void TrainSelection::Prev() {
    NudgeTurntable();
    if (index > 1) {
        index -= 1;
        CheckLocks();
    }
}

// Takes the price from the stored balance and marks the train as owned: 5000 with a price of 3000
// leaves 2000. Otherwise it opens the coin store. Ownership is not tested here; the method counts
// on CheckLocks to show Buy only for a locked train that has a price.
void TrainSelection::BuyTrain() {
    Log::Info("Buy");
    const int money = Prefs::GetInt("TotalMoney");
    const int price = Price(index);
    if (money > price) {
        Prefs::SetInt("TotalMoney", money - price);
        Prefs::SetInt(StatusKey(index), 1);
    } else {
        Log::Info("BuyinElse");
        SetShown(Particle, false);
        SetShown(StorePanel, true);
        // Sent after the panel is shown; it runs Store::TweenStore, and Store::Close later brings
        // the particles back.
        if (StorePanel) StorePanel->SendMessage("TweenStore");
    }
    CheckLocks();
}

// The only place where browsing becomes the saved choice. It is stored before the scene changes,
// and a locked train is refused even if the call comes from elsewhere.
void TrainSelection::Continue() {
    if (Prefs::GetInt(StatusKey(index)) != 1) return;
    Prefs::SetInt("SelTrain", index);
    SceneManager::LoadScene("LevelSelection");
}

// Only starts the share. The unlock is stored elsewhere, and Update notices it while the offer for
// train 2 is on show.
void TrainSelection::Share() {
    Log::Info("share");
    PluginHub::Call("NativeShare", static_cast<int>(HubShare::FACEBOOK));
}

// Only asks for the video; the 500 coins are added by WatchVideReward.
void TrainSelection::WatchVideo() {
    PluginHub::Call("ShowRewardedVideoAd", static_cast<int>(HubReward::cash));
}

void TrainSelection::WatchVideReward() {
    ProgressKeys::AddToBalance(500);
    ShowBalance();
}

void TrainSelection::SowStore() {
    SetShown(Particle, false);
    SetShown(StorePanel, true);
    if (StorePanel) StorePanel->SendMessage("TweenStore");
}

// Starts at 2 because train 1 is always owned. Only the store is written, so the train on show
// keeps its buttons until the next CheckLocks.
void TrainSelection::LockAllTrains() {
    for (int n = 2; n <= kTrainCount; ++n)
        Prefs::SetInt(StatusKey(n), 0);
}

// Does not redraw either: Update catches the change for a shown train 2, while the others wait for
// the next CheckLocks.
void TrainSelection::UnLockAllTrains() {
    for (int n = 2; n <= kTrainCount; ++n)
        Prefs::SetInt(StatusKey(n), 1);
}

ENGINE_REGISTER_TYPE(TrainSelection, engine::Behaviour) {
    type.field("index", &TrainSelection::index)
        .field("SelTrain", &TrainSelection::SelTrain)
        .field("StorePanel", &TrainSelection::StorePanel)
        .field("PriceParent", &TrainSelection::PriceParent)
        .field("Buy", &TrainSelection::Buy)
        .field("Play", &TrainSelection::Play)
        .field("PriceText", &TrainSelection::PriceText)
        .field("MoneyAvailText", &TrainSelection::MoneyAvailText)
        .field("TrainPrices", &TrainSelection::TrainPrices)
        .field("AllTrains", &TrainSelection::AllTrains)
        .field("AllSpecs", &TrainSelection::AllSpecs)
        .field("AllTitles", &TrainSelection::AllTitles)
        .field("Nextbtn", &TrainSelection::Nextbtn)
        .field("Prevbtn", &TrainSelection::Prevbtn)
        .field("AllButtons", &TrainSelection::AllButtons)
        .field("Cam", &TrainSelection::Cam)
        .field("ShareToUnlock", &TrainSelection::ShareToUnlock)
        .field("Particle", &TrainSelection::Particle)
        .field("_inst", &TrainSelection::_inst)
        .method("Next", &TrainSelection::Next)
        .method("Prev", &TrainSelection::Prev)
        .method("BuyTrain", &TrainSelection::BuyTrain)
        .method("Continue", &TrainSelection::Continue)
        .method("Share", &TrainSelection::Share)
        .method("WatchVideo", &TrainSelection::WatchVideo)
        .method("WatchVideReward", &TrainSelection::WatchVideReward)
        .method("SowStore", &TrainSelection::SowStore)
        .method("CheckLocks", &TrainSelection::CheckLocks)
        .method("HideAllTrains", &TrainSelection::HideAllTrains)
        .method("LockAllTrains", &TrainSelection::LockAllTrains)
        .method("UnLockAllTrains", &TrainSelection::UnLockAllTrains);
}
