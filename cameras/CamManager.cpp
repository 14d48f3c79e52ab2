/*
 * Switches a level between its view cameras and the action camera by turning their objects on and
 * off. The sequences turn the view cameras off, show the action camera and notify the train by
 * broadcast messages; SetCam goes back to the view chosen in the train controller. The controller
 * is looked up again on each call, and steps that need it are skipped when there is none. The
 * crash and barricade sequences also slow the global time scale, which stays so until it is set
 * again.
 */
#include "cameras/CamManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSound.h"

using namespace engine;

Ref<CamManager> CamManager::instance;

namespace {
TrainController* Controller() {
    return TrainController::instance.live();
}
void SetActive(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
} // namespace

// Skips an index past the end or an empty slot, so a level may have fewer paths. The index must
// not be negative, as only the upper end is tested.
void CamManager::SetPathObject(int index, bool active) {
    if (index < static_cast<int>(ActionCamAnim.size()) && ActionCamAnim[index])
        ActionCamAnim[index]->gameObject()->SetActive(active);
}

void CamManager::AllViewCamsOff() {
    for (auto& c : AllCams)
        SetActive(c, false);
}

// Turns on both the object and its camera component, because SetCam turns off both.
void CamManager::ShowActionCam() {
    if (!ActionCam) return;
    ActionCam->gameObject()->SetActive(true);
    ActionCam->setEnabled(true);
}

void CamManager::Start() {
    instance = Ref<CamManager>(this);
    SetPathObject(0, false);
    SetPathObject(1, false);
    TrainController* tc = Controller();
    // A game already under way goes straight to its view; otherwise the opening sequence plays.
    if (tc && tc->GameStarted)
        SetCam();
    else
        StartAction();
}

void CamManager::SetCam() {
    TrainController* tc = Controller();
    if (tc) {
        SetActive(tc->CamButton, true);
        tc->ShowUI();
    }
    if (ActionCam) {
        ActionCam->setEnabled(false);
        ActionCam->gameObject()->SetActive(false);
    }
    // Without a controller there is no chosen view, so FreeOrbit is used.
    const int view = tc ? static_cast<int>(tc->CurCamView) : static_cast<int>(CamView::FreeOrbit);
    // Turns on the matching camera and turns off the rest in one pass. If the view number is not
    // below the size of AllCams, none stays on.
    for (size_t i = 0; i < AllCams.size(); ++i)
        SetActive(AllCams[i], static_cast<int>(i) == view);
    // Driver is hidden only while the view is DriveView.
    if (Driver) Driver->SetActive(view != static_cast<int>(CamView::DriveView));
}

void CamManager::StartAction() {
    SetPathObject(0, true);
    SetPathObject(1, false);
    AllViewCamsOff();
    gameObject()->BroadcastMessage("FreezTrain");
    if (TrainController* tc = Controller()) {
        SetActive(tc->CamButton, false);
        tc->HideUI();
    }
    ShowActionCam();
    // The path objects are set again after this message, so path 0 is on and path 1 off when Play
    // is called, whatever the receivers did.
    gameObject()->BroadcastMessage("Reposition");
    SetPathObject(1, false);
    SetPathObject(0, true);
    if (!ActionCamAnim.empty() && ActionCamAnim[0]) ActionCamAnim[0]->Play();
}

// Plays the same path as StartAction, but also stops the moving sound, clears TrainStarted and
// hides the driving controls. It leaves CamButton as it is.
void CamManager::PickupAction() {
    TrainController* tc = Controller();
    if (TrainSound::instance) TrainSound::instance->StopMovingSound();
    if (tc) tc->TrainStarted = false;
    AllViewCamsOff();
    gameObject()->BroadcastMessage("FreezTrain");
    if (tc) SetActive(tc->UIControlles, false);
    ShowActionCam();
    if (tc) tc->HideUI();
    gameObject()->BroadcastMessage("Reposition");
    SetPathObject(1, false);
    SetPathObject(0, true);
    if (!ActionCamAnim.empty() && ActionCamAnim[0]) ActionCamAnim[0]->Play();
}

void CamManager::DropAction() {
    TrainController* tc = Controller();
    if (tc) tc->TrainStarted = false;
    if (TrainSound::instance) TrainSound::instance->StopMovingSound();
    if (tc) {
        tc->HideUI();
        SetActive(tc->UIControlles, false);
    }
    // The routine waits by itself, so the camera changes below happen at once and the two door
    // messages come 3 seconds later.
    StartCoroutine(DelayedDrop(3.0f));
    AllViewCamsOff();
    gameObject()->BroadcastMessage("FreezTrain");
    ShowActionCam();
    SetPathObject(0, false);
    SetPathObject(1, true);
    if (ActionCamAnim.size() > 1 && ActionCamAnim[1]) ActionCamAnim[1]->Play();
}

// The delay is taken by value, so the coroutine keeps its own copy while it is suspended.
Routine CamManager::DelayedDrop(float sec) {
    co_await WaitForSeconds(sec);
    gameObject()->BroadcastMessage("StepOut");
    gameObject()->BroadcastMessage("OpenDoor");
}

// Turns off the paths only; the action camera goes on rendering until SetCam is called.
void CamManager::FinishAction() {
    SetPathObject(0, false);
    SetPathObject(1, false);
}

// Activation only clears the view cameras; the spot camera itself is not turned on here.
// Deactivation runs the whole of SetCam, so the camera button and the UI come back as well.
void CamManager::TriggerSpotCam(bool activate) {
    if (activate)
        AllViewCamsOff();
    else
        SetCam();
}

void CamManager::LevelFailAction(Vector3 pos) {
    AllViewCamsOff();
    ShowActionCam();
    if (ActionCam) {
        Transform* cam = ActionCam->transform();
        // Stands 3 m above the point and 8 m along this object's right. For a point at the origin
        // and right = +x, that is (8, 3, 0).
        cam->setPosition(pos + Vector3::up() * 3.0f + transform()->right() * 8.0f);
        cam->LookAt(pos);
        // Detached with its world pose kept, so the camera stays at the scene of the crash and is
        // not carried along by its former parent.
        cam->SetParent(nullptr, true);
    }
    if (TrainController* tc = Controller(); tc && tc->TrainOnTrack)
        tc->TrainOnTrack->BroadcastMessage("LimitedFreez");
    Time::setTimeScale(0.5f);
    Log::Info("Hitted Slow Motion Effect");
}

void CamManager::BarricadeAction(Ref<Transform> pos) {
    AllViewCamsOff();
    ShowActionCam();
    if (ActionCam && pos) {
        Transform* cam = ActionCam->transform();
        // Offsets follow the barricade's own axes: 8 up, 6 to its left and 8 behind. At the origin
        // with unturned axes, that is (-6, 8, -8).
        cam->setPosition(pos->position() + Vector3::up() * 8.0f - pos->right() * 6.0f -
                         pos->forward() * 8.0f);
        // Aims at the engine, not the barricade; the tween then swings the view by 36 degrees from
        // that aim.
        if (Engine) cam->LookAt(Engine->position());
        Tween::RotateBy(cam->gameObject(), {0, 36.0f, 0}, 2.0f);
        cam->SetParent(nullptr, true);
    }
    if (TrainController* tc = Controller(); tc && tc->TrainOnTrack)
        tc->TrainOnTrack->BroadcastMessage("LimitedFreez");
    // Adds a body only when there is none, so a barricade that already has one keeps its settings.
    if (pos && !pos->gameObject()->GetComponent<Rigidbody>())
        pos->gameObject()->AddComponent<Rigidbody>();
    Time::setTimeScale(0.2f);
    Log::Info("Hitted Slow Motion Effect");
}

// Sets the value as given, without a range check; 1 restores normal speed.
void CamManager::slowMotion(float value) {
    Time::setTimeScale(value);
}

ENGINE_REGISTER_TYPE(CamManager, engine::Behaviour) {
    type.field("AllCams", &CamManager::AllCams)
        .field("ActionCam", &CamManager::ActionCam)
        .field("ActionCamAnim", &CamManager::ActionCamAnim)
        .field("instance", &CamManager::instance)
        .field("Engine", &CamManager::Engine)
        .field("Driver", &CamManager::Driver)
        .method("SetCam", &CamManager::SetCam)
        .method("StartAction", &CamManager::StartAction)
        .method("PickupAction", &CamManager::PickupAction)
        .method("DropAction", &CamManager::DropAction)
        .method("DelayedDrop", &CamManager::DelayedDrop)
        .method("FinishAction", &CamManager::FinishAction)
        .method("TriggerSpotCam", &CamManager::TriggerSpotCam)
        .method("LevelFailAction", &CamManager::LevelFailAction)
        .method("BarricadeAction", &CamManager::BarricadeAction)
        .method("slowMotion", &CamManager::slowMotion);
}
