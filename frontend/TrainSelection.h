#pragma once
// The garage: six trains on a turntable, one shown at a time with its data sheet and
// title; owned trains can be driven, locked ones bought with coins (train 2 is offered for a
// share instead). Ownership and the selection live only in the stored settings.
//
// `_inst` is set when the garage is created and never cleared; the plug-in hub pays the cash
// video reward through it, and a reward that arrives after the garage has gone pays nothing.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Text;
}

/// Garage controller (one per "TrainSelection" scene).
class TrainSelection : public engine::Behaviour {
  public:
    /// Train shown, 1 to 6.
    int index = 1;
    /// The stored `SelTrain` when the garage opened.
    int SelTrain = 0;
    /// The coin store panel (carries `Store`).
    engine::Ref<engine::GameObject> StorePanel;
    engine::Ref<engine::GameObject> PriceParent;
    /// Buy and play (continue) buttons, shown and hidden as whole objects.
    engine::Ref<engine::GameObject> Buy;
    engine::Ref<engine::GameObject> Play;
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::Text> MoneyAvailText;
    /// Price in coins per train (index train − 1), 6 entries.
    std::vector<int> TrainPrices;
    /// Per train: the model, the data sheet, the title (6 entries each).
    std::vector<engine::Ref<engine::GameObject>> AllTrains;
    std::vector<engine::Ref<engine::GameObject>> AllSpecs;
    std::vector<engine::Ref<engine::GameObject>> AllTitles;
    engine::Ref<engine::GameObject> Nextbtn;
    engine::Ref<engine::GameObject> Prevbtn;
    /// Popped in on start.
    std::vector<engine::Ref<engine::GameObject>> AllButtons;
    /// The turntable camera object (carries the orbit camera whose `DiffValue` is nudged).
    engine::Ref<engine::GameObject> Cam;
    /// Share offer shown instead of a price for locked train 2.
    engine::Ref<engine::GameObject> ShareToUnlock;
    /// Hidden while the store panel is open.
    engine::Ref<engine::GameObject> Particle;
    /// The current garage.
    static engine::Ref<TrainSelection> _inst;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Next();
    void Prev();
    /// Buys the shown train when the balance is strictly greater than its price; otherwise
    /// opens the store panel.
    void BuyTrain();
    /// With an owned train: stores `SelTrain` and opens the level map.
    void Continue();
    void Share();
    void WatchVideo();
    /// Hub callback after a completed cash video: +500 coins.
    void WatchVideReward();
    void SowStore();
    /// Refreshes the shown train, its controls and the balance.
    void CheckLocks();
    void HideAllTrains();
    void LockAllTrains();
    void UnLockAllTrains();

  private:
    void NudgeTurntable();
    void ShowBalance();
    int Price(int train) const;
    int shownMoney_ = -2147483647 - 1; // nothing shown yet
};
