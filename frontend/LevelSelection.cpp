/*
 * Builds the level map from stored progress and then runs its dragging and tapping. Awake reads
 * the unlock count and star table, hands each marker its values, and uses the newest unlocked
 * level to pick the train's road, the camera position and the objectives popup. From then on
 * Update turns pointer movement into a lagging camera glide, and a release on a resting map goes
 * through OnTapReleased to open the tapped level's objectives. An open free-gift popup blocks both
 * dragging and tapping.
 */
#include "frontend/LevelSelection.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "frontend/LevelButton.h"
#include "frontend/Loading.h"
#include "frontend/ObjectivePopUp.h"
#include "frontend/SceneFader.h"
#include "persistence/PrefsArray.h"
#include "persistence/ProgressKeys.h"
#include "rewards/FreeGiftCountDown.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

int LevelSelection::LevelSelected = 0;

namespace {
constexpr int kLevelCount = 20;
constexpr int kStarSlots = 50;

// Dividing by the screen width makes a drag count the same on any resolution: pixel 540 of 1080
// gives 0.5. A width of zero returns 0 instead of dividing by it.
float PointerViewportX() {
    int w = Screen::width();
    return w > 0 ? Input::mousePosition().x / static_cast<float>(w) : 0.0f;
}
} // namespace

void LevelSelection::Awake() {
    if (SceneFader::instance) SceneFader::instance->FadeIn(true);

    // A first start has no stored count; writing 1 before the read below opens level 1.
    if (!Prefs::HasKey("LevelsUnlocked")) Prefs::SetInt("LevelsUnlocked", 1);
    LevelsUnlocked = ProgressKeys::ReadLevelsUnlocked();
    // The stored count can pass the last level, since finishing level 20 stores 21; the clamp then
    // gives 20. It also keeps LevelToGo - 1 from being negative, which is why the lookups below
    // check only the upper bound.
    LevelToGo = std::clamp(LevelsUnlocked, 1, kLevelCount);

    StarsArray = ProgressKeys::ReadStarTable();
    // Only an empty table is created here; one that is merely short is handled where the stars are
    // read, with 0 for missing entries.
    if (StarsArray.empty()) {
        StarsArray.assign(kStarSlots, 0);
        PrefsArray::SetIntArray("StarsSaved", StarsArray);
    }

    // Rebuilt from the children, so entries already in the list cannot shift the rule that index i
    // belongs to level i + 1.
    AllLevels.clear();
    if (LevelContainer) {
        Transform* c = LevelContainer->transform();
        if (c->childCount() > kStarSlots)
            Log::Error("LevelSelection: LevelContainer has " + std::to_string(c->childCount()) +
                       " markers; the star table holds 50, so markers past 50 stay unset");
        for (int i = 0; i < c->childCount(); ++i) {
            GameObject* marker = c->GetChild(i)->gameObject();
            // Added before the checks, so a child without a LevelButton still takes its place and
            // the later indices stay right.
            AllLevels.emplace_back(marker);
            LevelButton* b = marker->GetComponent<LevelButton>();
            if (!b || i >= kStarSlots) continue;
            // These values have to be written in Awake because the marker reads them in its own
            // Start. With 7 levels unlocked, markers 1 to 7 open and only marker 7 gets the flare.
            b->LevelNum = i + 1;
            b->unLocked = LevelsUnlocked >= b->LevelNum;
            if (b->FlareEffect) b->FlareEffect->SetActive(LevelsUnlocked == b->LevelNum);
            b->starsGot = i < static_cast<int>(StarsArray.size()) ? StarsArray[i] : 0;
        }
    }

    AllPaths.clear();
    PathtoGo.clear();
    if (PathsContainer) {
        Transform* c = PathsContainer->transform();
        for (int i = 0; i < c->childCount(); ++i)
            AllPaths.emplace_back(c->GetChild(i)->gameObject());
    }
    // The road for LevelToGo may be missing; PathtoGo then stays empty and the train is left where
    // the scene put it.
    if (LevelToGo - 1 < static_cast<int>(AllPaths.size()) && AllPaths[LevelToGo - 1]) {
        Transform* path = AllPaths[LevelToGo - 1]->transform();
        for (int i = 0; i < path->childCount(); ++i)
            PathtoGo.push_back(path->GetChild(i)->position());
    }
    if (Train && !PathtoGo.empty()) {
        Train->transform()->setPosition(PathtoGo.front());
        // Moving needs at least two points; with a single one the train just stands there.
        if (PathtoGo.size() > 1)
            Tween::MoveAlongPath(Train.get(), PathtoGo, 2.0f,
                                 {.ease = EaseType::EaseInOutSine, .orientToPath = true});
    }

    // Jumps the camera to the newest level's marker by changing x alone. The limits are not
    // applied here but by the next Update.
    if (MyCam && LevelToGo - 1 < static_cast<int>(AllLevels.size()) && AllLevels[LevelToGo - 1]) {
        Vector3 p = MyCam->transform()->position();
        p.x = AllLevels[LevelToGo - 1]->transform()->position().x;
        MyCam->transform()->setPosition(p);
    }

    // Queued with zero delay instead of called directly, so the popup is not opened from inside
    // Awake, when other objects may not be awake yet.
    Invoke("AutoObjective", 0.0f);
}

// Uses LevelToGo and leaves LevelSelected as it is; only a tap on a marker changes that one.
void LevelSelection::AutoObjective() {
    if (!Objective) return;
    Objective->SetActive(true);
    if (auto* popup = Objective->GetComponent<ObjectivePopUp>()) popup->ShowObjective(LevelToGo);
}

bool LevelSelection::FreeGiftShowing() const {
    return FreeGift && FreeGift->activeSelf();
}

// The order matters: press, hold and release are handled first and the glide is computed last, so
// a release is judged by the movement of the frame before.
void LevelSelection::Update() {
    if (Input::GetMouseButtonDown(0)) {
        for (const Ref<GameObject>* g : {&playbt, &leveltext}) {
            if (*g) Tween::PunchScale(g->get(), {0.4f, 0.4f, 0}, 2.0f);
        }
        Log::Info("clicked on level button");
        // Setting both positions to the pointer removes any remaining distance, so a touch stops a
        // map that is still gliding.
        xDif = 0;
        Dragging = true;
        xPrev = xCur = PointerViewportX();
    }
    // While the gift popup is open the target stays put, so a glide already under way only runs
    // out.
    if (Input::GetMouseButton(0) && Dragging && !FreeGiftShowing()) xCur = PointerViewportX();
    if (Input::GetMouseButtonUp(0)) {
        OnTapReleased();
        Dragging = false;
    }

    // xPrev closes part of the gap to xCur per frame, 5% at 60 frames per second. After a drag
    // from 0.50 to 0.30 the first frame gives xPrev 0.49 and xDif 0.19, so the camera moves 0.38
    // to the right, opposite to the finger. After release xCur no longer changes, and the glide
    // fades as the gap shrinks.
    xPrev = Mathf::Lerp(xPrev, xCur, Time::deltaTime() * 3.0f);
    xDif = xPrev - xCur;
    if (MyCam) {
        Transform* t = MyCam->transform();
        Vector3 p = t->position();
        p.x = Mathf::Clamp(p.x + 2.0f * xDif, kCamMinX, kCamMaxX);
        t->setPosition(p);
    }
}

// Sends a ray from the pointer into the scene and takes the marker it hits. The view comes from
// MyCam when it carries a Camera, or else from the main camera. The LevelButton must sit on the
// same object as the collider, because parents are not searched.
void LevelSelection::OnTapReleased() {
    Camera* cam = MyCam ? MyCam->GetComponent<Camera>() : nullptr;
    if (!cam) cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit)) return;
    LevelButton* marker =
        hit.collider ? hit.collider->gameObject()->GetComponent<LevelButton>() : nullptr;
    // xDif is still the previous frame's: only a map at rest turns a release into a tap.
    if (!marker || std::fabs(xDif) >= 0.001f || !marker->unLocked || FreeGiftShowing()) return;
    // Stored before the popup check, so the choice is kept even when no popup is attached.
    LevelSelected = marker->LevelNum;
    if (!Objective) return;
    Objective->SetActive(true);
    if (auto* popup = Objective->GetComponent<ObjectivePopUp>())
        popup->ShowObjective(LevelSelected);
}

void LevelSelection::Back() {
    SceneManager::LoadScene("TrainSelection");
}

// Builds the scene name from the number without a range check: 12 gives "Level12". The name must
// be set before the loading scene opens.
void LevelSelection::GotoLevl(int levelnum) {
    Loading::LevelToGO = "Level" + std::to_string(levelnum);
    SceneManager::LoadScene("Loading");
}

// Does nothing until a gift has been won. Showing the popup makes FreeGiftShowing true, which
// holds the map still until ClaimFreeGift hides it.
void LevelSelection::showfreegift() {
    if (!FreeGiftCountDown::FreeGiftWon) return;
    if (FreeGift) FreeGift->SetActive(true);
    if (FreeGiftCountDown::instance) FreeGiftCountDown::instance->StartCounter();
    if (freeClaim)
        Tween::ScaleFrom(freeClaim.get(), {0.2f, 0, 0}, 1.0f,
                         {.ease = EaseType::EaseOutElastic, .axes = TweenAxes::X});
    if (FreeGiftChild) Tween::PunchRotation(FreeGiftChild.get(), {0, 0, 3.0f}, 1.1f);
}

void LevelSelection::ClaimFreeGift() {
    ProgressKeys::AddToBalance(500);
    // Hiding the popup is what lets dragging and tapping work again.
    if (FreeGift) FreeGift->SetActive(false);
}

// "AutoObjective" must match the string given to Invoke in Awake; renaming the method means
// changing both.
ENGINE_REGISTER_TYPE(LevelSelection, engine::Behaviour) {
    type.field("LevelContainer", &LevelSelection::LevelContainer)
        .field("PathsContainer", &LevelSelection::PathsContainer)
        .field("AllLevels", &LevelSelection::AllLevels)
        .field("AllPaths", &LevelSelection::AllPaths)
        .field("PathtoGo", &LevelSelection::PathtoGo)
        .field("playbt", &LevelSelection::playbt)
        .field("leveltext", &LevelSelection::leveltext)
        .field("LevelToGo", &LevelSelection::LevelToGo)
        .field("Train", &LevelSelection::Train)
        .field("MyCam", &LevelSelection::MyCam)
        .field("xPrev", &LevelSelection::xPrev)
        .field("xCur", &LevelSelection::xCur)
        .field("xDif", &LevelSelection::xDif)
        .field("Dragging", &LevelSelection::Dragging)
        .field("LevelSelected", &LevelSelection::LevelSelected)
        .field("LevelsUnlocked", &LevelSelection::LevelsUnlocked)
        .field("StarsArray", &LevelSelection::StarsArray)
        .field("freeClaim", &LevelSelection::freeClaim)
        .field("FreeGiftChild", &LevelSelection::FreeGiftChild)
        .field("Objective", &LevelSelection::Objective)
        .field("FreeGift", &LevelSelection::FreeGift)
        .method("Back", &LevelSelection::Back)
        .method("GotoLevl", &LevelSelection::GotoLevl)
        .method("AutoObjective", &LevelSelection::AutoObjective)
        .method("showfreegift", &LevelSelection::showfreegift)
        .method("ClaimFreeGift", &LevelSelection::ClaimFreeGift);
}
