/*
 * Shows a menu icon for one randomly chosen game from the saved list and opens a slider at that
 * game when the icon is clicked. Enabling the component runs ShowMenuAdIcon, which filters the
 * saved list into `pkgs`; ShowIcon then picks `iconIndex` from it, and OnIconClick passes that
 * index to the slider view. Closing the slider picks again.
 */
#include "services/SliderMenuAdHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "services/CommonData.h"
#include "services/GameDataHandler.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/SliderView_Trelvo.h"
#include "services/TrelvoLibHandler_Trelvo.h"

#include <algorithm>
#include <random>

using namespace engine;

void SliderMenuAdHandler::Awake() {
    Instance = this;
}

void SliderMenuAdHandler::OnEnable() {
    ShowMenuAdIcon();
}

// The saved version is compared only when there is internet and the server document enables the
// list; otherwise a non-empty saved list is enough. With saved version 3 and document version 4
// the result is false online and true offline.
bool SliderMenuAdHandler::Ready() {
    GameDataHandler* gd = GameDataHandler::Instance.live();
    if (!gd || !gd->GameData) return false;
    const GameData& data = *gd->GameData;
    ServerDataHandler* sd = ServerDataHandler::Instance.live();
    const bool enabled = sd && sd->CommonData && sd->CommonData->MiniMoreGames->isEnabled;
    if (PluginManager::isInternetAvailable && enabled)
        return !data.miniMoregames.empty() &&
               data.miniMoregamesVersion == sd->CommonData->MiniMoreGames->version;
    return !data.miniMoregames.empty();
}

void SliderMenuAdHandler::ShowMenuAdIcon() {
    if (!Ready()) return;
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    pkgs.clear();
    // Keeps the first of any duplicates and leaves out installed games; without a bridge none
    // count as installed. For A, B, A, C with B installed, `pkgs` becomes A, C.
    for (const std::string& p : GameDataHandler::Instance->GameData->miniMoregames)
        if ((!bridge || !bridge->IsGameAlreadyInstalled(p)) &&
            std::find(pkgs.begin(), pkgs.end(), p) == pkgs.end())
            pkgs.push_back(p);
    ShowIcon();
}

void SliderMenuAdHandler::ShowIcon() {
    GameObject* icon = SliderMenuAdIcon.live();
    // The empty check also protects the draw below, whose upper bound would otherwise be -1.
    if (pkgs.empty() || !icon) return;
    static std::mt19937 rng{std::random_device{}()};
    iconIndex = std::uniform_int_distribution<int>(0, static_cast<int>(pkgs.size()) - 1)(rng);
    const auto& list = GameDataHandler::Instance->GameData->miniMoregames;
    // Image files are numbered by position in the full saved list, not in `pkgs`. In the A, B, A,
    // C example, iconIndex 1 is C, so k is 3 and the file is AD3_I.png.
    const int k =
        static_cast<int>(std::find(list.begin(), list.end(), pkgs[iconIndex]) - list.begin());
    if (auto* img = icon->GetComponent<Image>())
        img->sprite = Paths::persistentData() + "/AD" + std::to_string(k) + "_I.png";
    // An active icon stays hidden under an inactive parent, so the parent is switched on too.
    if (Transform* parent = icon->transform()->parent()) parent->gameObject()->SetActive(true);
    icon->SetActive(true);
}

void SliderMenuAdHandler::ShowMenuAdSlider() {
    if (Ready())
        if (GameObject* s = SliderMenuAd.live()) s->SetActive(true);
}

void SliderMenuAdHandler::OnIconClick() {
    if (GameObject* s = SliderMenuAd.live()) s->SetActive(true);
    // The index counts within `pkgs`, not within the saved list.
    if (SliderView_Trelvo* v = SliderView_Trelvo::Instance.live()) v->JumpTo(iconIndex);
}

void SliderMenuAdHandler::OnSliderAdClose() {
    if (GameObject* s = SliderMenuAd.live()) s->SetActive(false);
    // Draws again from the existing `pkgs`; the installed check is not repeated until
    // ShowMenuAdIcon runs.
    ShowIcon();
}

ENGINE_REGISTER_TYPE(SliderMenuAdHandler, engine::Behaviour) {
    type.field("Instance", &SliderMenuAdHandler::Instance)
        .field("SliderMenuAd", &SliderMenuAdHandler::SliderMenuAd)
        .field("SliderMenuAdIcon", &SliderMenuAdHandler::SliderMenuAdIcon)
        .field("iconIndex", &SliderMenuAdHandler::iconIndex)
        .field("pkgs", &SliderMenuAdHandler::pkgs)
        .method("ShowMenuAdIcon", &SliderMenuAdHandler::ShowMenuAdIcon)
        .method("ShowMenuAdSlider", &SliderMenuAdHandler::ShowMenuAdSlider)
        .method("OnIconClick", &SliderMenuAdHandler::OnIconClick)
        .method("OnSliderAdClose", &SliderMenuAdHandler::OnSliderAdClose);
}
