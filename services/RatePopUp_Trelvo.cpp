/*
 * Runs the star-rating panel and decides when it appears. A tap on a star raises the selection and
 * swaps between the rate and thank-you buttons; either button hides the panel and goes through
 * MarkRated, which saves the rated flag. RatePopHandler reads that same flag before it shows the
 * panel, so a saved rating stops later prompts.
 */
#include "services/RatePopUp_Trelvo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "services/BaseData.h"
#include "services/GameDataHandler.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"

#include <algorithm>

using namespace engine;

namespace {
// An unset or destroyed object is skipped, so callers need not test their references.
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.live()) o->SetActive(on);
}
void FilledImage(GameObject* star, bool on) {
    if (star && star->transform()->childCount() > 0)
        star->transform()->GetChild(0)->gameObject()->SetActive(on);
}
// The analytics report does not depend on the game data: it is sent even when there is nothing to
// save into.
void MarkRated() {
    GameDataHandler* gd = GameDataHandler::Instance.live();
    if (gd && gd->GameData) {
        gd->GameData->isRated = true;
        gd->Save();
    }
    if (PluginManager* pm = PluginManager::Instance.live())
        pm->SetReachedPageName("Star_Rating", 0);
}
} // namespace

void RatePopUp_Trelvo::Awake() {
    Instance = this;
}

// The count must be cleared along with the images, or the rule that a selection only grows would
// ignore lower taps when the panel opens again.
void RatePopUp_Trelvo::OnEnable() {
    for (auto& s : Stars)
        FilledImage(s.live(), false);
    selectedStars = 0;
}

void RatePopUp_Trelvo::OnClickRate(int n) {
    // With 3 stars selected, n = 1 asks for 2 and is ignored, while n = 3 asks for 4, passes and
    // brings up the rate button.
    if (n < 0 || n > 4 || selectedStars >= n + 1) return; // a selection only grows
    selectedStars = n + 1;
    Show(ThankYouButton, selectedStars < 4);
    Show(RateButton, selectedStars >= 4);
    for (int i = 0; i < static_cast<int>(Stars.size()); ++i)
        FilledImage(Stars[i].live(), i < selectedStars);
}

void RatePopUp_Trelvo::RateButtonClicked(Ref<GameObject> obj) {
    Show(obj ? obj : Ref<GameObject>(gameObject()), false);
    MarkRated();
    // Called last, so the panel is hidden and the rating saved before this step begins.
    if (PluginManager* pm = PluginManager::Instance.live()) pm->RateUS();
}

void RatePopUp_Trelvo::ThankYouButtonClicked(Ref<GameObject> obj) {
    Show(obj ? obj : Ref<GameObject>(gameObject()), false);
    MarkRated();
}

void RatePopHandler::Awake() {
    Instance = this;
}

// Enabling the object counts as finishing level 3, so the panel appears here only if the document
// lists 3.
void RatePopHandler::OnEnable() {
    ShowRatePopUp(3);
}

void RatePopHandler::ShowRatePopUp(int levelNumber) {
    ServerDataHandler* sd = ServerDataHandler::Instance.live();
    GameDataHandler* gd = GameDataHandler::Instance.live();
    if (!sd || !sd->BaseData || !sd->BaseData->RatePopUp->isEnabled) return;
    const auto& levels = sd->BaseData->RatePopUp->levelNumbers;
    // Both the document's list and the player's unrated state must agree; missing data of either
    // kind means no prompt.
    if (std::find(levels.begin(), levels.end(), levelNumber) == levels.end()) return;
    if (!gd || !gd->GameData || gd->GameData->isRated) return;
    Show(RatePopObj, true);
}

// The names are strings, so renaming a member in C++ does not change the name it is registered
// under.
ENGINE_REGISTER_TYPE(RatePopUp_Trelvo, engine::Behaviour) {
    type.field("Instance", &RatePopUp_Trelvo::Instance)
        .field("selectedStars", &RatePopUp_Trelvo::selectedStars)
        .field("Stars", &RatePopUp_Trelvo::Stars)
        .field("RateButton", &RatePopUp_Trelvo::RateButton)
        .field("ThankYouButton", &RatePopUp_Trelvo::ThankYouButton)
        .method("OnClickRate", &RatePopUp_Trelvo::OnClickRate)
        .method("RateButtonClicked", &RatePopUp_Trelvo::RateButtonClicked)
        .method("ThankYouButtonClicked", &RatePopUp_Trelvo::ThankYouButtonClicked);
}

ENGINE_REGISTER_TYPE(RatePopHandler, engine::Behaviour) {
    type.field("Instance", &RatePopHandler::Instance)
        .field("RatePopObj", &RatePopHandler::RatePopObj)
        .method("ShowRatePopUp", &RatePopHandler::ShowRatePopUp);
}
