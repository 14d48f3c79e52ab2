/*
 * Turns the store panel's button names into hub calls, and adds free coins straight to the saved
 * balance.
 */
#include "frontend/NewButtonActions.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "frontend/PluginHub.h"
#include "persistence/ProgressKeys.h"

using namespace engine;

void NewButtonActions::ButtonActions(std::string clickedbutton) {
    // Names are matched exactly, including case; an unknown one does nothing.
    if (clickedbutton == "FreeCoins")
        PluginHub::Call("ShowRewardedVideoAd", static_cast<int>(HubReward::cash));
    else if (clickedbutton == "DoubleCoins")
        Log::Info("Doubel cash");
}

// Goes straight to the balance, without involving the hub.
void NewButtonActions::FreeCashReward() {
    ProgressKeys::AddToBalance(500);
}

ENGINE_REGISTER_TYPE(NewButtonActions, engine::Behaviour) {
    type.method("ButtonActions", &NewButtonActions::ButtonActions)
        .method("FreeCashReward", &NewButtonActions::FreeCashReward);
}
