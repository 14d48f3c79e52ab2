/*
 * Runs a level from scene start to its win or fail screen, and holds the throttle, speed, score
 * and view state that other components share. Awake picks the level, limits and train and
 * publishes `instance`; Update and LateUpdate then keep throttle and speed display in step. A stop
 * goes from StationArrived through the door button to FinishAction, and `inAction` blocks a second
 * arrival in between. Sound manager, fader, plug-in hub and camera manager are reached by name
 * through SceneLinks, so a level also runs without them.
 */
#include "levelrun/TrainController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "levelrun/NumberText.h"
#include "levelrun/ObjectivesTable.h"
#include "levelrun/SceneLinks.h"
#include "levelrun/Timer.h"
#include "levelrun/TrainSelfControll.h"
#include "levelrun/TrainSound.h"

#include <charconv>

using engine::GameObject;
using engine::Log;
using engine::Value;

// Other components read this through live(), which gives null when no controller is there.
engine::Ref<TrainController> TrainController::instance;
bool TrainController::mouseOverUI = false;

namespace {
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
const engine::Color kWhite{1, 1, 1, 1};

// A level may leave panels and prompts unset; switching one of those is then a no-op.
void SetActive(const engine::Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Names under which other rooms register the pieces the controller calls.
constexpr const char* kSoundManager = "BGSoundManager";
constexpr const char* kPluginHub = "PluginManager";

// Stops audio source `index` of the sound manager, when there is one.
void StopSoundManagerSource(int index) {
    engine::Object* mgr = SceneLinks::Singleton(kSoundManager, "instance");
    if (!mgr) return;
    Value sources = SceneLinks::Get(mgr, "Sources");
    const engine::ValueList* list = sources.asList();
    // An index beyond the list, or an entry that is gone or no AudioSource, stops nothing.
    if (list && index < static_cast<int>(list->size()))
        if (auto* src = dynamic_cast<engine::AudioSource*>(
                SceneLinks::LiveObject((*list)[static_cast<size_t>(index)])))
            src->Stop();
}

void PlaySoundEffect(int index) {
    SceneLinks::CallSingleton(kSoundManager, "instance", "PlaySound", {index});
}
} // namespace

// ---- level set-up --------------------------------------------------------------------------

void TrainController::Awake() {
    SetActive(UIControlles, false);
    StopSoundManagerSource(0);
    // Fog costs frames on slow devices; draw it only where the probe has seen 30 fps.
    double best = 0;
    // `best` starts at 0, so with no probe to read from, fog is switched off.
    SceneLinks::GetStatic("AvgFps", "maxFps").asNumber(best);
    SceneLinks::SetStatic("RenderSettings", "fog", best >= 30.0);
    CurCamView = CamView::FreeOrbit;
    SceneLinks::CallSingleton("SceneFader", "instance", "FadeIn", {true});

    // Comes first because the table and popup lookups below are made with this number.
    CurLevel = AssignCurLevel();
    // The objectives popup shown last is the source of the limits; a level opened directly
    // (no map shown since launch) reads the same table from content.
    const ObjectivesTable& table = ObjectivesTable::Get();
    // The last argument is the value for a level the table does not cover: the TotalTime already
    // set, and one station.
    TotalTime = ObjectivesTable::At(table.TotalTime, CurLevel, TotalTime);
    TotalStations = ObjectivesTable::At(table.TotalStops, CurLevel, 1);
    // Popup values replace the table's one by one; a missing or non-numeric entry leaves the
    // table's value standing. Levels count from 1, so level 3 reads element 2.
    if (engine::Object* popup = SceneLinks::Singleton("ObjectivePopUp", "instance")) {
        auto pick = [&](const char* field, int& out) {
            Value v = SceneLinks::Get(popup, field);
            const engine::ValueList* l = v.asList();
            double d;
            if (l && CurLevel >= 1 && CurLevel <= static_cast<int>(l->size()) &&
                (*l)[static_cast<size_t>(CurLevel - 1)].asNumber(d))
                out = static_cast<int>(d);
        };
        pick("TotalTime", TotalTime);
        pick("TotalStops", TotalStations);
    }
    if (maxXP.empty()) maxXP = table.maxXP;

    // Pausing and some tutorial prompts set the scale to 0; a new level has to start with time
    // running.
    engine::Time::setTimeScale(1);
    soundingHorn = false;
    instance = engine::Ref<TrainController>(this);

    // The stored number counts from 1: 3 picks Trains[2], while 0 gives index -1 and falls back to
    // train 1.
    SelTrain = engine::Prefs::GetInt("SelTrain");
    int index = SelTrain - 1;
    if (index < 0 || index >= static_cast<int>(Trains.size()) || !Trains[index]) {
        // A level opened directly has no stored train yet; drive train 1 rather than none.
        if (!Trains.empty() && Trains[0])
            Log::Warning("SelTrain " + std::to_string(SelTrain) + " has no train in " +
                         gameObject()->name + ".Trains (1.." + std::to_string(Trains.size()) +
                         "); using train 1. Store SelTrain 1 to 6 (the garage does)");
        else
            Log::Error(gameObject()->name +
                       ": TrainController.Trains is empty; the level content must list the "
                       "six train objects in garage order");
        index = 0;
    }
    // Tested again because the fallback to 0 does not promise a train: the list may be empty or
    // its first entry unset.
    if (index < static_cast<int>(Trains.size()) && Trains[index]) {
        TrainOnTrack = Trains[index];
        // The copy is taken before the train is switched on and driven, so StartFromSavePoint has
        // an unused one to clone.
        BackUpTrain = engine::Ref<GameObject>(engine::Instantiate(TrainOnTrack.get()));
        TrainOnTrack->SetActive(true);
        Log::Info("SelTrain" + TrainOnTrack->name);
    }

    DoorCanbeClosed = false;
    State = Gamestate::Active;
    instance = engine::Ref<TrainController>(this);
    if (TrainOnTrack) {
        Scon = engine::Ref<TrainSelfControll>(
            TrainOnTrack->GetComponentInChildren<TrainSelfControll>(true));
        // Found by registered name and held as a plain Component, so this code needs no knowledge
        // of the camera manager's class.
        CManager = engine::Ref<engine::Component>(
            SceneLinks::FindComponent(TrainOnTrack.get(), "CamManager"));
    }
    // Waits until TotalTime has its final value. With no Timer on this object, no countdown
    // starts.
    if (Timer* timer = GetComponent<Timer>()) timer->startTimer(static_cast<float>(TotalTime));
    Invoke("StartTest", 1.0f);
}

// Uses CurLevel and Scon as Awake left them: the throttle prompt of level 1 needs both. Enabling
// the component again also resets score, stars and speed limit.
void TrainController::OnEnable() {
    TotalXP = 0;
    LevelStars = 0;
    curSpeedLimit = 50;
    SetText(XPText.get(), 0);
    SetText(SpeedLimitText.get(), 50);
    mouseOverUI = false;
    if (CurLevel == 1 && Scon) Scon->AccelHelper3D(true);
    SetActive(SpotCam, false);
    SceneLinks::CallSingleton(kPluginHub, "Instance", "RequestInterstitial");
}

// Skips five characters, the length of "Level", and parses the rest: "Level12" gives 12. A name
// that yields no number of 1 or more is logged and played as level 1.
int TrainController::AssignCurLevel() {
    const engine::Scene* scene = gameObject()->scene();
    // The conditional makes a temporary string; binding it to a const reference keeps it alive to
    // the end of the method, which `b` and `e` below rely on.
    const std::string& name = scene ? scene->name : std::string();
    int level = 0;
    if (name.size() > 5) {
        const char* b = name.data() + 5;
        const char* e = name.data() + name.size();
        auto r = std::from_chars(b, e, level);
        // The number must reach the end of the name: "Level3b" stops at the b, so `r.ptr` differs
        // from `e` and the result is dropped.
        if (r.ec != std::errc() || r.ptr != e) level = 0;
    }
    if (level < 1) {
        Log::Error("Level scene \"" + name +
                   "\" is not named \"Level\" followed by its number; playing it as level 1");
        level = 1;
    }
    return level;
}

// Awake has this called one second after the level starts.
void TrainController::StartTest() {
    GameStarted = true;
}

// ---- per frame -----------------------------------------------------------------------------

void TrainController::SetLeverEnabled(bool on) {
    // Static, so a field found once serves the later calls, which come every frame in the driver's
    // seat.
    static const engine::FieldInfo* lever = nullptr;
    static bool looked = false;
    if (!looked) {
        lever = SceneLinks::StaticField("AccelLiver", "enabled");
        looked = lever != nullptr; // look again while the controls are not registered
    }
    if (lever) lever->set(nullptr, Value(on));
}

void TrainController::SetSliderValue(float v) {
    if (AccelSlider) AccelSlider->SetValue(v);
}

// Outside the driver's seat the slider sets Accel. In the seat either side may lead, and
// `sliderSeen_`, the slider's value from the last look, tells which one moved.
void TrainController::Update() {
    if (CurCamView == CamView::DriveView) {
        SetLeverEnabled(true);
        // A station's approach zone brings the driver's seat with the slider still on screen:
        // it keeps working beside the lever. A move of the slider sets the throttle; a throttle
        // set by the lever or a brake moves the slider.
        if (AccelSlider && UIControlles && UIControlles->activeInHierarchy()) {
            // With `sliderSeen_` at 0.4, a slider at 0.6 was moved and sets Accel to 0.6. A slider
            // still at 0.4 while a brake has put Accel to 0 follows down to 0. If both changed
            // since the last frame, the slider wins.
            if (AccelSlider->value != sliderSeen_)
                Accel = AccelSlider->value;
            else if (AccelSlider->value != Accel)
                AccelSlider->SetValue(Accel);
            // Read after SetValue, so that a move made here is not taken for a player's move on
            // the next frame.
            sliderSeen_ = AccelSlider->value;
        }
    } else if (AccelSlider) {
        Accel = AccelSlider->value;
        // Kept current here so that entering the driver's seat does not look like a move of the
        // slider.
        sliderSeen_ = Accel;
    }
}

void TrainController::SetText(engine::Text* t, int value) {
    if (t) t->text = std::to_string(value);
}

void TrainController::LateUpdate() {
    // Without a train there is no speed to show, and Speed keeps its last value.
    if (!Scon) return;
    Speed = static_cast<int>(Scon->CurSpeed);
    const int top = static_cast<int>(Scon->MaxSpeed);
    // The last two units below the top read as the top: with MaxSpeed 120, both 118 and 119 become
    // 120, and anything above is cut to 120. Speed itself changes, so the comparison with the
    // limit uses the rounded value.
    if (Speed >= top - 2) Speed = top;
    if (!SpeedText) return;
    // The string is rebuilt only when the number changes; the empty test fills a blank label even
    // if the speed equals `shownSpeed_`.
    if (Speed != shownSpeed_ || SpeedText->text.empty()) {
        SpeedText->text = std::to_string(Speed);
        shownSpeed_ = Speed;
    }
    // Driving at exactly the limit still shows yellow.
    SpeedText->color = Speed > curSpeedLimit ? kRed : kYellow;
}

// ---- XP, limits, views ---------------------------------------------------------------------

void TrainController::ShowUI() {
    SetActive(HUD, true);
}
void TrainController::HideUI() {
    SetActive(HUD, false);
}

// `xp` may be negative. The total stops at 0, so 20 XP and a loss of 50 leave 0 and the next gain
// counts in full.
void TrainController::updateXP(int xp) {
    TotalXP += xp;
    if (TotalXP < 0) TotalXP = 0;
    SetText(XPText.get(), TotalXP);
}

// LateUpdate compares Speed with this value to colour the speed text.
void TrainController::updateSpeedLimit(int limit) {
    curSpeedLimit = limit;
    SetText(SpeedLimitText.get(), limit);
}

void TrainController::UpdateCamIndex() {
    // With time stopped, by the pause panel or a prompt, the view must not change.
    if (engine::Time::timeScale() == 0) return;
    // The cycle rests on the order of the enum: each press takes the next value, and FreeOrbit
    // goes round to EndCam.
    CurCamView = CurCamView == CamView::FreeOrbit
                     ? CamView::EndCam
                     : static_cast<CamView>(static_cast<int>(CurCamView) + 1);
    // The button shows the sprite one index further on, counted round five: view 3 gives sprite 4,
    // view 4 gives sprite 0.
    const size_t icon = static_cast<size_t>((static_cast<int>(CurCamView) + 1) % 5);
    if (CamBtn && icon < allCamSprites.size()) CamBtn->sprite = allCamSprites[icon];
    // CurCamView is set before the message goes out, so a receiver that reads it finds the new
    // view.
    if (TrainOnTrack) TrainOnTrack->SendMessage("SetCam");
    if (CurCamView == CamView::DriveView) {
        if (TrainOnTrack) TrainOnTrack->BroadcastMessage("RepositionLiver");
        SetActive(UIControlles, false);
    } else {
        SetLeverEnabled(false);
        SetActive(UIControlles, true);
        // The lever may have changed Accel while the slider was hidden. Without this hand-over the
        // next Update would copy the old slider value back into Accel.
        SetSliderValue(Accel);
    }
}

// Puts the player in the driver's seat without touching UIControlles, so the slider can stay on
// screen; Update handles that case.
void TrainController::LockCam() {
    if (CurCamView != CamView::DriveView) {
        CurCamView = CamView::DriveView;
        if (TrainOnTrack) TrainOnTrack->SendMessage("SetCam");
    }
    // After "SetCam", which shows the camera button with the view: in the zone it stays hidden.
    SetActive(CamButton, false);
}

// Gives the button back but leaves the view as it is; the player changes it from there.
void TrainController::UnlockCam() {
    SetActive(CamButton, true);
}

// ---- station stops -------------------------------------------------------------------------

void TrainController::PlayPickupPath() {
    // Path animator 0 of the camera manager starts again from the beginning of its path.
    Value anims = SceneLinks::Get(CManager.live(), "ActionCamAnim");
    const engine::ValueList* list = anims.asList();
    if (!list || list->empty()) return;
    engine::Object* anim = SceneLinks::LiveObject((*list)[0]);
    // `anim` may be null here; Call then does nothing and returns false.
    SceneLinks::Call(anim, "Seek", {0.0f});
    SceneLinks::Call(anim, "Play");
}

// Stops the train, counts the stop and starts either a pickup or the finish. With TotalStations at
// 3, arrivals 1 and 2 go to BeforeFinalStation and the third completes the level. Both branches
// set `inAction`, and further arrivals are ignored until FinishAction clears it.
void TrainController::StationArrived(engine::Ref<engine::Component> Spot) {
    if (inAction) return;
    Breaking = true;
    Accel = 0;
    if (TrainOnTrack) TrainOnTrack->BroadcastMessage("FreezTrain");
    StationsReached += 1;
    if (StationsReached < TotalStations) {
        BeforeFinalStation();
    } else {
        State = Gamestate::LevelCompleted;
        Log::Info("Level Finished");
        // The delay leaves the camera path started on the next line time to play before the scene
        // changes.
        Invoke("LevelCompleted", 5.0f);
        PlayPickupPath();
        SceneLinks::Call(CManager.live(), "DropAction");
        inAction = true;
    }
    // With its object switched off, the spot is out of play and the same stop is not counted
    // twice.
    if (Spot) Spot->gameObject()->SetActive(false);
}

// The path is rewound and started before the camera manager is told of the pickup.
void TrainController::BeforeFinalStation() {
    PlayPickupPath();
    SceneLinks::Call(CManager.live(), "PickupAction");
    inAction = true;
}

void TrainController::LevelCompleted() {
    int third = ObjectivesTable::At(maxXP, CurLevel, 0) / 3;
    if (third <= 0) {
        // A third of 0 would divide by zero; any XP then earns all three stars.
        Log::Error("maxXP of level " + std::to_string(CurLevel) +
                   " is missing or below 3; set it in " + ObjectivesTable::kFile);
        third = 1;
    }
    // With a maxXP of 300 a third is 100: 250 XP gives 2 stars, and 450 XP gives 4, which is cut
    // to 3 below.
    LevelStars = TotalXP / third;
    if (LevelStars < 0) LevelStars = 0;
    if (LevelStars > 3) LevelStars = 3;
    Log::Info("Stars" + std::to_string(LevelStars) + "xp" + std::to_string(TotalXP));
    engine::SceneManager::LoadScene("LevelComplete");
}

// Before the first stop of level 1 is counted, the prompt for the current door step appears as
// well.
void TrainController::ShowDoorButton() {
    if (CurLevel == 1 && StationsReached == 0) DoorHelp(!DoorCanbeClosed);
    // At the last station the two counts are equal, and the button is not brought up.
    if (StationsReached < TotalStations) SetActive(DoorButton, true);
    if (DoorButton)
        if (auto* img = DoorButton->GetComponent<engine::Image>()) {
            // Sprite 0 goes with opening the doors, sprite 1 with closing them.
            const size_t i = DoorCanbeClosed ? 1 : 0;
            if (i < DoorSprites.size()) img->sprite = DoorSprites[i];
        }
}

void TrainController::HideDoorButton() {
    SetActive(DoorButton, false);
}

// One button serves two steps, and DoorCanbeClosed tells which. Opening only sends the message and
// hides the button; closing also leads to FinishAction a second later. This class only ever sets
// DoorCanbeClosed to false, so the closing step depends on other code setting it to true.
void TrainController::DoorButtonAction() {
    if (CurLevel == 1) {
        SetActive(DoorHelp1, false);
        SetActive(DoorHelp2, false);
    }
    Log::Info("Doooor");
    if (DoorCanbeClosed) {
        if (TrainOnTrack) TrainOnTrack->SendMessage("CloseAllDoors");
        HideDoorButton();
        DoorCanbeClosed = false;
        Invoke("FinishAction", 1.0f);
    } else {
        if (TrainOnTrack) TrainOnTrack->SendMessage("OpenAllDoors");
        DoorCanbeClosed = false;
        HideDoorButton();
    }
}

// Ends a stop: hands back the controls, HUD and camera view, and releases the train that
// StationArrived froze.
void TrainController::FinishAction() {
    Log::Info("FinishAction");
    // Once TrainStarted is true the routine ends at once, so running it again after later stops
    // does no harm.
    StartCoroutine(CheckForTrainStart());
    // From here on StationArrived accepts the next stop.
    inAction = false;
    SetActive(UIControlles, true);
    ShowUI();
    if (TrainOnTrack) {
        TrainOnTrack->SendMessage("SetCam");
        TrainOnTrack->BroadcastMessage("unFreezTrain");
        // Reaches components on the train's own object that have a method of this name; it does
        // not call this method again.
        TrainOnTrack->SendMessage("FinishAction");
    }
    // In the driver's seat the lever takes over, so the controls switched on above are hidden
    // again.
    if (CurCamView == CamView::DriveView) {
        if (TrainOnTrack) TrainOnTrack->BroadcastMessage("RepositionLiver");
        SetActive(UIControlles, false);
    } else {
        SetLeverEnabled(false);
        SetActive(UIControlles, true);
        SetSliderValue(Accel);
    }
    if (CurLevel == 1) Invoke("ShowHelp", 1.0f);
    // The message fits only between stops: after the first and before the last.
    if (StationsReached > 0 && StationsReached < TotalStations)
        ShowMsg("More Passengers are waiting", false);
}

// Looks at the throttle once a frame until it opens, then starts the moving sound and clears the
// throttle prompts. Nothing in this class sets TrainStarted back to false, so this happens once
// per level.
engine::Routine TrainController::CheckForTrainStart() {
    while (!TrainStarted) {
        if (Accel > 0) {
            TrainStarted = true;
            if (TrainSound::instance) TrainSound::instance->StartMovingSound();
            SetActive(AccelHelp, false);
            // The in-cab throttle prompt goes too: a train driven away on the slider would
            // otherwise carry it to the end of the level.
            if (TrainSelfControll* scon = Scon.live();
                scon && scon->AccelHelp && scon->AccelHelp->activeSelf())
                scon->AccelHelper3D(false);
            break;
        }
        // Gives the frame back; without it the loop would hold up the game for as long as the
        // throttle is at 0.
        co_await engine::NextFrame{};
    }
}

// ---- message banner ------------------------------------------------------------------------

void TrainController::ShowMsg(std::string text, bool isNegative) {
    if (!msgText) return;
    GameObject* banner = msgText->gameObject();
    // Each message starts again from the canvas position, so a banner raised by an earlier message
    // does not climb further.
    const engine::Vector3 anchor =
        CanvasRef ? CanvasRef->transform()->position() : banner->transform()->position();
    banner->transform()->setPosition(anchor);
    msgText->text = std::move(text);
    msgText->color = isNegative ? kRed : kWhite;
    banner->SetActive(true);
    Log::Info("ShowMsg");
    // Raises the banner by 30 units in one second. Only Y is animated, so the zeros given for x
    // and z have no effect.
    engine::Tween::MoveTo(banner, {0, anchor.y + 30.0f, 0}, 1.0f,
                          {.ease = engine::EaseType::EaseInOutSine, .axes = engine::TweenAxes::Y});
    // Comes 0.1 s after the rise has ended.
    Invoke("hideMsg", 1.1f);
}

void TrainController::hideMsg() {
    if (msgText) {
        // Stopped first, so that no tween goes on moving the hidden banner.
        engine::Tween::Stop(msgText->gameObject());
        msgText->gameObject()->SetActive(false);
    }
    Log::Info("HideMsg");
}

// ---- pause and leaving ---------------------------------------------------------------------

void TrainController::PauseGame(bool pause) {
    if (pause) {
        SceneLinks::CallSingleton(kPluginHub, "Instance", "ShowInterstialAd");
        SetActive(PausePanel, true);
        // Scale 0 also halts the countdown in Timer, which runs on scaled time, and makes
        // UpdateCamIndex ignore presses.
        engine::Time::setTimeScale(0);
        State = Gamestate::Paused;
    } else {
        SceneLinks::CallSingleton(kPluginHub, "Instance", "RequestInterstitial");
        SetActive(PausePanel, false);
        engine::Time::setTimeScale(1);
        State = Gamestate::Active;
    }
}

// Reloads the level by way of the "Loading" scene. LevelToGO has to hold the level's name before
// that scene is loaded, and the time scale goes back to 1 because a pause leaves it at 0.
void TrainController::Replay() {
    engine::Time::setTimeScale(1);
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    SceneLinks::SetStatic("Loading", "LevelToGO", Value(scene ? scene->name : std::string()));
    engine::SceneManager::LoadScene("Loading");
}

void TrainController::Exit() {
    // The scale outlives the scene, so after a pause the menu would otherwise open with time
    // stopped.
    engine::Time::setTimeScale(1);
    engine::SceneManager::LoadScene("Menu");
}

// Loads the active scene directly by its build index, without the "Loading" scene that Replay
// uses. The time scale is put right by Awake in the new scene.
void TrainController::RestartLevel() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene) engine::SceneManager::LoadScene(scene->buildIndex);
}

// Replaces the train with a new clone of BackUpTrain. The backup itself is not driven, so this can
// be done more than once. Score, stations reached and time left are kept.
void TrainController::StartFromSavePoint() {
    Log::Info("SavePoint");
    if (!BackUpTrain) {
        Log::Error("StartFromSavePoint: no backup train; the level has not placed a train");
        return;
    }
    // The old train is only hidden; it stays in the scene.
    SetActive(TrainOnTrack, false);
    TrainOnTrack = engine::Ref<GameObject>(engine::Instantiate(BackUpTrain.get()));
    // Scon and CManager still refer to the old train. Both must be looked up again, or the speed
    // display and camera calls would go on using the hidden one.
    Scon = engine::Ref<TrainSelfControll>(
        TrainOnTrack->GetComponentInChildren<TrainSelfControll>(true));
    CManager =
        engine::Ref<engine::Component>(SceneLinks::FindComponent(TrainOnTrack.get(), "CamManager"));
    // Position and rotation are set before the train is switched on, so it becomes active at the
    // save point and not where the backup was copied.
    if (SavePoint)
        TrainOnTrack->transform()->SetPositionAndRotation(SavePoint->position(),
                                                          SavePoint->rotation());
    TrainOnTrack->SetActive(true);
    if (SavePoint)
        // Line the new train up on the track at the save point (bodies behind the lead).
        SceneLinks::Call(SceneLinks::FindComponent(TrainOnTrack.get(), "RailTrain"), "PlaceAt",
                         {SavePoint->position(), SavePoint->eulerAngles()});
    engine::Time::setTimeScale(1);
    if (GameObject* cam = GameObject::Find("ActionCamera")) cam->SetActive(false);
    SetActive(SavePannel, false);
    // A restart after a crash must be drivable: left LevelFailed, the new train would ignore
    // every station and hit, and the level could only time out.
    if (State == Gamestate::LevelFailed) State = Gamestate::Active;
}

// This and the next two methods differ only in the reason, which is stored before "LevelFail" is
// loaded. None of them changes State.
void TrainController::Crashed() {
    failTyepe = FailType::Crashed;
    engine::SceneManager::LoadScene("LevelFail");
}

void TrainController::TimeOut() {
    failTyepe = FailType::TimeOut;
    engine::SceneManager::LoadScene("LevelFail");
}

void TrainController::WrongStation() {
    failTyepe = FailType::WrongStation;
    engine::SceneManager::LoadScene("LevelFail");
}

// ---- brake, horn, turns --------------------------------------------------------------------

void TrainController::HaltBreak() {
    PlaySoundEffect(1);
    // The slider has to move, not just Accel: outside the driver's seat Update copies the slider
    // into Accel each frame and would undo a value set here.
    SetSliderValue(0);
    Breaking = true;
}

void TrainController::StopBreakSound() {
    StopSoundManagerSource(1);
}
// Empty, but still registered, so a call by name finds a method.
void TrainController::BreakSound() {}
void TrainController::HornSound() {
    PlaySoundEffect(0);
}
void TrainController::HornAction(bool hold) {
    soundingHorn = hold;
}

// Element 0 is the left indicator and element 1 the right; hideIndicators switches them off 4
// seconds later.
void TrainController::indicateTurn(bool isLeft) {
    const size_t i = isLeft ? 0 : 1;
    if (i < TurnIndicators.size()) SetActive(TurnIndicators[i], true);
    Invoke("hideIndicators", 4.0f);
}

void TrainController::hideIndicators() {
    for (auto& t : TurnIndicators)
        SetActive(t, false);
}

// Exactly one of the two flags is true afterwards; resetTurns clears both, which means no turn is
// chosen.
void TrainController::turnLeft(bool isLeft) {
    LeftTurn = isLeft;
    RightTurn = !isLeft;
}

void TrainController::resetTurns() {
    LeftTurn = RightTurn = false;
}

// ---- tutorial prompts ----------------------------------------------------------------------

void TrainController::ShowBrakeHelp() {
    if (CurCamView == CamView::DriveView) return;
    // Time stays stopped until something else, such as PauseGame(false), sets the scale back to 1.
    engine::Time::setTimeScale(0);
    SetActive(BrakeHelp, true);
}
void TrainController::ShowCamHelp() {
    SetActive(CameraHelp, true);
}
void TrainController::ShowHornHelp() {}
// Unlike the brake and turn prompts, this one leaves time running.
void TrainController::ShowSwipeHelp() {
    if (CurCamView != CamView::DriveView) SetActive(SwipeHelp, true);
}
// Stops time in whatever view is on, as SignalHelp does; the brake and turn prompts skip the
// driver's seat.
void TrainController::HornXPHelp() {
    engine::Time::setTimeScale(0);
    SetActive(HornXP, true);
}
void TrainController::SignalHelp() {
    Log::Info("Signal Help");
    SetActive(SignalHelpr, true);
    engine::Time::setTimeScale(0);
}
void TrainController::ShowTurnHelp() {
    if (CurCamView == CamView::DriveView) return;
    engine::Time::setTimeScale(0);
    SetActive(TurnHelp, true);
}
// Clears two prompts that appear while the level runs on; those that stop time are left alone.
void TrainController::HideOtherHelps() {
    SetActive(SwipeHelp, false);
    SetActive(AccelHelp, false);
}
void TrainController::ShowHelp() {
    // Due a second after a stop ends: a train already pulling away needs no throttle prompt,
    // and nothing would hide it again.
    if (TrainStarted) return;
    SetActive(AccelHelp, true);
}
// The first door step shows prompt 1 and the second swaps it for prompt 2. ShowDoorButton picks
// the step, and DoorButtonAction hides both.
void TrainController::DoorHelp(bool open) {
    if (open) {
        SetActive(DoorHelp1, true);
    } else {
        SetActive(DoorHelp1, false);
        SetActive(DoorHelp2, true);
    }
}

// ---- reflection ----------------------------------------------------------------------------

ENGINE_REGISTER_TYPE(TrainController, engine::Behaviour) {
    // Lookups by name match these strings exactly, odd spellings such as "failTyepe" included, so
    // a changed string cuts off whatever still uses the old one.
    type.field("Accel", &TrainController::Accel)
        .field("Breaking", &TrainController::Breaking)
        .field("instance", &TrainController::instance)
        .field("AccelSlider", &TrainController::AccelSlider)
        .field("CurCamView", &TrainController::CurCamView)
        .field("TrainOnTrack", &TrainController::TrainOnTrack)
        .field("mouseOverUI", &TrainController::mouseOverUI)
        .field("UIControlles", &TrainController::UIControlles)
        .field("HUD", &TrainController::HUD)
        .field("DoorButton", &TrainController::DoorButton)
        .field("inAction", &TrainController::inAction)
        .field("DoorCanbeClosed", &TrainController::DoorCanbeClosed)
        .field("CamButton", &TrainController::CamButton)
        .field("LeftTurn", &TrainController::LeftTurn)
        .field("RightTurn", &TrainController::RightTurn)
        .field("SpeedLimitText", &TrainController::SpeedLimitText)
        .field("XPText", &TrainController::XPText)
        .field("SpeedText", &TrainController::SpeedText)
        .field("TimerText", &TrainController::TimerText)
        .field("msgText", &TrainController::msgText)
        .field("CanvasRef", &TrainController::CanvasRef)
        .field("curSpeedLimit", &TrainController::curSpeedLimit)
        .field("TotalXP", &TrainController::TotalXP)
        .field("Speed", &TrainController::Speed)
        .field("LevelStars", &TrainController::LevelStars)
        .field("maxXP", &TrainController::maxXP)
        .field("CurLevel", &TrainController::CurLevel)
        .field("TotalStations", &TrainController::TotalStations)
        .field("StationsReached", &TrainController::StationsReached)
        .field("TotalTime", &TrainController::TotalTime)
        .field("Scon", &TrainController::Scon)
        .field("CManager", &TrainController::CManager)
        .field("PausePanel", &TrainController::PausePanel)
        .field("State", &TrainController::State)
        .field("failTyepe", &TrainController::failTyepe)
        .field("SpotCam", &TrainController::SpotCam)
        .field("TurnIndicators", &TrainController::TurnIndicators)
        .field("allCamSprites", &TrainController::allCamSprites)
        .field("CamBtn", &TrainController::CamBtn)
        .field("soundingHorn", &TrainController::soundingHorn)
        .field("Trains", &TrainController::Trains)
        .field("TrainStarted", &TrainController::TrainStarted)
        .field("AccelHelp", &TrainController::AccelHelp)
        .field("SwipeHelp", &TrainController::SwipeHelp)
        .field("BrakeHelp", &TrainController::BrakeHelp)
        .field("TurnHelp", &TrainController::TurnHelp)
        .field("CameraHelp", &TrainController::CameraHelp)
        .field("DoorHelp1", &TrainController::DoorHelp1)
        .field("DoorHelp2", &TrainController::DoorHelp2)
        .field("HornXP", &TrainController::HornXP)
        .field("SignalHelpr", &TrainController::SignalHelpr)
        .field("DoorSprites", &TrainController::DoorSprites)
        .field("SelTrain", &TrainController::SelTrain)
        .field("SavePannel", &TrainController::SavePannel)
        .field("SavePoint", &TrainController::SavePoint)
        .field("BackUpTrain", &TrainController::BackUpTrain)
        .field("GameStarted", &TrainController::GameStarted);
    // StartTest, LevelCompleted, FinishAction, ShowHelp, hideMsg and hideIndicators are also
    // passed to Invoke as strings, so renaming one means changing both places. The compiler does
    // not notice a mismatch.
    type.method("AssignCurLevel", &TrainController::AssignCurLevel)
        .method("StartTest", &TrainController::StartTest)
        .method("ShowUI", &TrainController::ShowUI)
        .method("HideUI", &TrainController::HideUI)
        .method("updateXP", &TrainController::updateXP)
        .method("updateSpeedLimit", &TrainController::updateSpeedLimit)
        .method("UpdateCamIndex", &TrainController::UpdateCamIndex)
        .method("LockCam", &TrainController::LockCam)
        .method("UnlockCam", &TrainController::UnlockCam)
        .method("StationArrived", &TrainController::StationArrived)
        .method("BeforeFinalStation", &TrainController::BeforeFinalStation)
        .method("LevelCompleted", &TrainController::LevelCompleted)
        .method("ShowDoorButton", &TrainController::ShowDoorButton)
        .method("HideDoorButton", &TrainController::HideDoorButton)
        .method("DoorButtonAction", &TrainController::DoorButtonAction)
        .method("FinishAction", &TrainController::FinishAction)
        .method("CheckForTrainStart", &TrainController::CheckForTrainStart)
        .method("ShowMsg", &TrainController::ShowMsg)
        .method("hideMsg", &TrainController::hideMsg)
        .method("PauseGame", &TrainController::PauseGame)
        .method("Replay", &TrainController::Replay)
        .method("Exit", &TrainController::Exit)
        .method("RestartLevel", &TrainController::RestartLevel)
        .method("StartFromSavePoint", &TrainController::StartFromSavePoint)
        .method("Crashed", &TrainController::Crashed)
        .method("TimeOut", &TrainController::TimeOut)
        .method("WrongStation", &TrainController::WrongStation)
        .method("HaltBreak", &TrainController::HaltBreak)
        .method("StopBreakSound", &TrainController::StopBreakSound)
        .method("BreakSound", &TrainController::BreakSound)
        .method("HornSound", &TrainController::HornSound)
        .method("HornAction", &TrainController::HornAction)
        .method("indicateTurn", &TrainController::indicateTurn)
        .method("hideIndicators", &TrainController::hideIndicators)
        .method("turnLeft", &TrainController::turnLeft)
        .method("resetTurns", &TrainController::resetTurns)
        .method("ShowBrakeHelp", &TrainController::ShowBrakeHelp)
        .method("ShowCamHelp", &TrainController::ShowCamHelp)
        .method("ShowHornHelp", &TrainController::ShowHornHelp)
        .method("ShowSwipeHelp", &TrainController::ShowSwipeHelp)
        .method("HornXPHelp", &TrainController::HornXPHelp)
        .method("SignalHelp", &TrainController::SignalHelp)
        .method("ShowTurnHelp", &TrainController::ShowTurnHelp)
        .method("HideOtherHelps", &TrainController::HideOtherHelps)
        .method("ShowHelp", &TrainController::ShowHelp)
        .method("DoorHelp", &TrainController::DoorHelp);
}
