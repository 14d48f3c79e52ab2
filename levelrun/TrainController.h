#pragma once
// The level controller, on the level scene's object "GameManager" (beside its `Timer`).
//
// It reads the level number from the scene name and the level's time limit and stop count
// from the objectives table, activates the train numbered by the stored `SelTrain`, starts the
// countdown, owns the level state, the XP, the speed limit and the station count, drives the
// HUD (speed, limit, XP, countdown, message banner, door and camera buttons, pause panel),
// cycles the camera views, runs station stops with the train's camera manager and ends the
// level in "LevelComplete" or "LevelFail".
//
// Lifetime: `instance` keeps pointing at the last controller after its scene is unloaded, so
// the result screens still read `CurLevel`, `LevelStars`, `TotalXP` and `failTyepe`.
// Speeds are in speed units (see TrainSelfControll); times in seconds of scaled game time.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "levelrun/GameTypes.h"

#include <string>
#include <vector>

namespace engine {
class Text;
class Image;
class Slider;
} // namespace engine
class TrainSelfControll;

class TrainController : public engine::Behaviour {
  public:
    // ---- fields, in the declared order of the level content ----
    float Accel = 0;       ///< throttle demand 0..1, written by the throttle controls
    bool Breaking = false; ///< the brake is applied
    static engine::Ref<TrainController> instance;
    engine::Ref<engine::Slider> AccelSlider; ///< throttle slider used outside DriveView
    CamView CurCamView = CamView::FreeOrbit;
    engine::Ref<engine::GameObject> TrainOnTrack; ///< the player train now on the track
    static bool mouseOverUI; ///< a finger is on a control; look cameras ignore drags
    engine::Ref<engine::GameObject> UIControlles;
    engine::Ref<engine::GameObject> HUD;
    engine::Ref<engine::GameObject> DoorButton;
    bool inAction = false;        ///< a station-stop sequence is running
    bool DoorCanbeClosed = false; ///< the next door-button press closes the doors
    engine::Ref<engine::GameObject> CamButton;
    bool LeftTurn = false, RightTurn = false;
    engine::Ref<engine::Text> SpeedLimitText, XPText, SpeedText, TimerText, msgText;
    engine::Ref<engine::GameObject> CanvasRef; ///< anchor of the message banner
    int curSpeedLimit = 50;
    int TotalXP = 0;
    int Speed = 0; ///< speed as displayed
    int LevelStars = 0;
    std::vector<int> maxXP; ///< per level (index level − 1): XP for three stars
    int CurLevel = 0;
    int TotalStations = 0;
    int StationsReached = 0;
    int TotalTime = 1000;
    engine::Ref<TrainSelfControll> Scon;
    engine::Ref<engine::Component> CManager; ///< the train's camera manager
    engine::Ref<engine::GameObject> PausePanel;
    Gamestate State = Gamestate::Active;
    FailType failTyepe = FailType::TimeOut;
    engine::Ref<engine::GameObject> SpotCam;
    std::vector<engine::Ref<engine::GameObject>> TurnIndicators; ///< 0 left, 1 right
    std::vector<std::string> allCamSprites; ///< camera-button icon per CamView (asset names)
    engine::Ref<engine::Image> CamBtn;
    bool soundingHorn = false;
    std::vector<engine::Ref<engine::GameObject>> Trains; ///< element n − 1 is train number n
    bool TrainStarted = false;
    engine::Ref<engine::GameObject> AccelHelp, SwipeHelp, BrakeHelp, TurnHelp, CameraHelp,
        DoorHelp1, DoorHelp2, HornXP, SignalHelpr;
    std::vector<std::string> DoorSprites; ///< door-button icons: 0 open, 1 close
    int SelTrain = 0;
    engine::Ref<engine::GameObject> SavePannel;
    engine::Ref<engine::Transform> SavePoint;
    engine::Ref<engine::GameObject> BackUpTrain;
    bool GameStarted = false;

    // ---- lifecycle ----
    void Awake() override;      ///< level set-up
    void OnEnable() override;   ///< HUD set-up
    void Update() override;     ///< throttle source
    void LateUpdate() override; ///< speed display

    // ---- operations ----
    int AssignCurLevel();
    void StartTest();
    void ShowUI();
    void HideUI();
    void updateXP(int xp);
    void updateSpeedLimit(int limit);
    void UpdateCamIndex();
    void LockCam();
    void UnlockCam();
    /// The train halted in a platform zone; `Spot` is that zone (its object is deactivated).
    void StationArrived(engine::Ref<engine::Component> Spot);
    void BeforeFinalStation();
    void LevelCompleted();
    void ShowDoorButton();
    void HideDoorButton();
    void DoorButtonAction();
    void FinishAction();
    engine::Routine CheckForTrainStart();
    void ShowMsg(std::string text, bool isNegative);
    void hideMsg();
    void PauseGame(bool pause);
    void Replay();
    void Exit();
    void RestartLevel();
    void StartFromSavePoint();
    void Crashed();
    void TimeOut();
    void WrongStation();
    void HaltBreak();
    void StopBreakSound();
    void BreakSound();
    void HornSound();
    void HornAction(bool hold);
    void indicateTurn(bool isLeft);
    void hideIndicators();
    void turnLeft(bool isLeft);
    void resetTurns();
    void ShowBrakeHelp();
    void ShowCamHelp();
    void ShowHornHelp();
    void ShowSwipeHelp();
    void HornXPHelp();
    void SignalHelp();
    void ShowTurnHelp();
    void HideOtherHelps();
    void ShowHelp();
    void DoorHelp(bool open);

  private:
    void SetLeverEnabled(bool on);
    void SetSliderValue(float v);
    void PlayPickupPath();
    void SetText(engine::Text* t, int value);
    float sliderSeen_ = 0; // the slider's value last frame, to tell a player's move from ours
    int shownSpeed_ = -1;  // last speed written to SpeedText, to rewrite the text only on change
    int shownSpeedColour_ = -1;
};
