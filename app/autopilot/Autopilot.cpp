#include "app/autopilot/Autopilot.h"

#include "app/autopilot/AutopilotHands.h"
#include "app/autopilot/DrivePlan.h"
#include "controls/AccelLiver.h"
#include "controls/Break3D.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "levelrun/GameTypes.h"
#include "levelrun/Timer.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"
#include "levelrun/prompts/OpenPromptButton.h"
#include "levelrun/stations/ParkTriggers.h"
#include "levelrun/stations/ParkingSpot.h"
#include "levelrun/trackrules/Signal.h"

#include <cmath>
#include <cstdio>
#include <limits>

using namespace engine;

namespace autopilot {

namespace {

constexpr int kFinger = 0;         // the autopilot's one finger (also the primary pointer)
constexpr int kClickPointer = 100; // simulated presses of buttons a finger cannot reach
constexpr int kHornPointer = 101;
constexpr float kDoorDelay = 0.8f;  // seconds a player takes to tap a button that appears
constexpr float kNoDoorButton = 10; // seconds of a station sequence without a door button
constexpr float kLookAhead = 400;   // metres: speed zones seen ahead
constexpr float kZoneLead = 15;     // metres from a speed zone's centre to where it begins
constexpr float kSignalStand = 6;   // metres short of a red signal's mast to stand

std::string Fmt(const char* format, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

std::string Clock(float seconds) {
    const int s = seconds > 0 ? static_cast<int>(seconds) : 0;
    return Fmt("%d:%02d", s / 60, s % 60);
}

bool Shown(const Ref<GameObject>& g) {
    return g && g->activeInHierarchy();
}

GameObject* FindBelow(GameObject* root, std::string_view name) {
    GameObject* found = nullptr;
    if (root)
        root->VisitSubtree(true, [&](GameObject* g) {
            if (g->name == name) found = g;
            return found == nullptr;
        });
    return found;
}

bool IsOrBelow(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}

// The point a finger must touch to press a 3D control: its pivot as the cab camera sees it
// (the controls' colliders are built around their pivots). False when behind the camera.
bool ScreenPointOf(GameObject* g, Camera* cam, Vector2& out) {
    if (!g || !cam) return false;
    const Vector3 p = cam->WorldToScreenPoint(g->transform()->position());
    if (p.z <= 0) return false;
    out = {p.x, p.y};
    return true;
}

// A designer-set integer field of a component type that may not be linked in (read through
// the registry, as scene files do).
bool ReadIntField(GameObject* g, std::string_view typeName, std::string_view field, int& out) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) return false;
    Component* c = g->GetComponent(*type);
    const FieldInfo* f = c ? type->FindField(field) : nullptr;
    if (!f) return false;
    double n = 0;
    if (!f->get(c).asNumber(n)) return false;
    out = static_cast<int>(n);
    return true;
}

} // namespace

Autopilot& Autopilot::instance() {
    static Autopilot a;
    return a;
}

void Autopilot::Enable(bool quitAtEnd) {
    quitAtEnd_ = quitAtEnd;
    if (!enabled_) Engine::AddSystem(this);
    enabled_ = true;
    outcome_.clear();
    scene_ = nullptr; // survey whatever scene is open at the next frame
}

void Autopilot::Disable() {
    if (!enabled_) return;
    LiftFinger();
    Horn(false);
    Engine::RemoveSystem(this);
    enabled_ = false;
    scene_ = nullptr;
    level_ = false;
}

void Autopilot::OnShutdown() {
    // The engine forgets its input and objects; so does the autopilot (it stays registered).
    finger_ = Finger::Free;
    hornHeld_ = clickPending_ = false;
    scene_ = nullptr;
    level_ = surveyed_ = false;
    controller_.reset();
    stops_.clear();
    crossings_.clear();
    speedZones_.clear();
    signals_.clear();
    arrowSeen_[0] = arrowSeen_[1] = false;
    holding_ = false;
}

void Autopilot::OnSceneChanged(Scene* scene) {
    scene_ = scene;
    sceneTime_ = 0;
    // Touches and presses do not carry over into another scene.
    if (finger_ != Finger::Free && Input::IsFingerDown(kFinger)) Input::InjectTouchUp(kFinger);
    finger_ = Finger::Free;
    fingerFrames_ = 1;
    if (hornHeld_) AutopilotHands::Release(kHornPointer);
    if (clickPending_) AutopilotHands::Release(kClickPointer);
    hornHeld_ = clickPending_ = braking_ = false;
    surveyed_ = false;
    controller_.reset();
    engine_.reset();
    brakeButton_.reset();
    hornButton_.reset();
    lever_.reset();
    brakeHandle_.reset();
    timer_.reset();
    stops_.clear();
    crossings_.clear();
    speedZones_.clear();
    signals_.clear();
    arrowSeen_[0] = arrowSeen_[1] = false;
    holding_ = false;
    stopIndex_ = brakeLogged_ = -1;
    leverFailed_ = announcedFinal_ = false;
    doorSeen_ = hiddenDoorSeen_ = waitingSince_ = -1;
    crossingHorn_ = -1;

    const std::string& name = sceneName_;
    level_ = name.rfind("Level", 0) == 0 && name.size() > 5 &&
             name.find_first_not_of("0123456789", 5) == std::string::npos;
    if (name == "LevelComplete" || name == "LevelFail") Report(name);
}

void Autopilot::Report(const std::string& sceneName) {
    outcome_ = sceneName;
    TrainController* tc = TrainController::instance.get(); // the finished level's, still readable
    const float left = lastTimeLeft_; // the countdown as the level's last frame left it
    static const char* const kFailures[] = {"TimeOut", "Crashed", "WrongStation"};
    const int fail = tc ? static_cast<int>(tc->failTyepe) : 0;
    if (sceneName == "LevelComplete" && tc)
        Log::Info(
            Fmt("autopilot: reached LevelComplete: level %d, %d of %d stops, %d XP, %d stars, "
                "%s left",
                tc->CurLevel, tc->StationsReached, tc->TotalStations, tc->TotalXP, tc->LevelStars,
                Clock(left).c_str()));
    else if (tc)
        Log::Warning(Fmt("autopilot: the level failed (%s) at level %d after %d of %d stops",
                         fail >= 0 && fail < 3 ? kFailures[fail] : "?", tc->CurLevel,
                         tc->StationsReached, tc->TotalStations));
    else
        Log::Info("autopilot: reached " + sceneName);
    if (quitAtEnd_ && Engine::config().headless) Engine::RequestQuit();
}

void Autopilot::OnLateFrame() {
    if (!enabled_) return;
    Scene* scene = SceneManager::GetActiveScene();
    if (scene != scene_ || (scene && scene->name != sceneName_)) {
        sceneName_ = scene ? scene->name : std::string();
        OnSceneChanged(scene);
    }
    const float dt = Time::unscaledDeltaTime();
    sceneTime_ += dt;
    ++fingerFrames_;
    if (clickPending_) {
        AutopilotHands::Release(kClickPointer);
        clickPending_ = false;
    }
    if (finger_ == Finger::Tap && fingerFrames_ >= 1) LiftFinger();

    const bool giveUp = quitAtEnd_ && Engine::config().headless;
    if (!level_) {
        idleTime_ += dt;
        if (giveUp && outcome_.empty() && idleTime_ > 30) {
            Log::Error("autopilot: no level to drive after 30 s; open one with --scene LevelN");
            Engine::RequestQuit();
        }
        return;
    }
    idleTime_ = 0;
    TrainController* tc = TrainController::instance.live();
    if (!tc || tc->gameObject()->scene() != scene) return;
    if (!surveyed_) {
        if (!tc->TrainOnTrack.live()) return;
        Survey(*tc);
    }
    if (timer_) lastTimeLeft_ = timer_->timeLeft;
    if (giveUp && sceneTime_ > static_cast<float>(tc->TotalTime) + 60) {
        Log::Error(Fmt("autopilot: still driving %s after its %d s; giving up", sceneName_.c_str(),
                       tc->TotalTime));
        Engine::RequestQuit();
        return;
    }
    if (tc->State != Gamestate::Active) {
        if (tc->State == Gamestate::LevelCompleted && !announcedFinal_) {
            announcedFinal_ = true;
            Log::Info("autopilot: final stop made; waiting for the results");
        }
        if (finger_ == Finger::Brake || finger_ == Finger::Lever) LiftFinger();
        Horn(false);
        return;
    }
    if (Time::timeScale() == 0) {
        // Paused, or a tip holds the game: a player reads it and taps its button.
        GameObject* tip = OpenPromptButton();
        // An overshot stop holds the game on the save-point panel: try the stop again.
        if (!tip && Shown(tc->SavePannel))
            if (Transform* t = tc->SavePannel->transform()->Find("StartButton"))
                tip = t->gameObject();
        if (tip && finger_ == Finger::Free && fingerFrames_ >= 1 && !clickPending_) {
            Log::Info("autopilot: tapping " + tip->name + " of the tip " +
                      (tip->parentObject() ? tip->parentObject()->name : std::string()));
            Click(tip);
        }
        return;
    }

    Progress(*tc);
    PressDoorButton(*tc);
    if (tc->inAction || !Shown(tc->HUD)) {
        // A station sequence runs: hands off the driving controls.
        if (finger_ == Finger::Brake || finger_ == Finger::Lever) LiftFinger();
        Horn(false);
        braking_ = false;
        announcedDrive_ = false;
        return;
    }
    waitingSince_ = -1;
    // After a stop in the cab view the HUD's driving controls are gone: a tap on the camera
    // button brings back the outside view with the slider and the brake button.
    if (tc->CurCamView == CamView::DriveView && !Shown(tc->UIControlles) && Shown(tc->CamButton) &&
        finger_ == Finger::Free && fingerFrames_ >= 1 && !clickPending_) {
        Click(tc->CamButton.live());
        return;
    }
    Drive(*tc);
}

void Autopilot::Progress(TrainController& tc) {
    // A line every 10 s of the drive: what the HUD shows (speed, the cue, the countdown), so a
    // drive watched in a terminal can be followed.
    progressTime_ += Time::deltaTime();
    if (progressTime_ < 10) return;
    progressTime_ = 0;
    std::string cue;
    if (GameObject* gm = tc.gameObject())
        if (Transform* t = gm->transform()->Find("Canvas/HUD/CueBox/StopText"))
            if (auto* text = t->gameObject()->GetComponent<Text>()) cue = text->text;
    const float left = timer_ ? timer_->timeLeft : 0;
    Log::Info(Fmt("autopilot: %d km/h (limit %d), %s, %d:%02d left", tc.Speed, tc.curSpeedLimit,
                  cue.empty() ? "no stop ahead" : cue.c_str(), static_cast<int>(left) / 60,
                  static_cast<int>(left) % 60));
}

void Autopilot::Survey(TrainController& tc) {
    surveyed_ = true;
    controller_ = Ref<TrainController>(&tc);
    GameObject* train = tc.TrainOnTrack.live();
    GameObject* ec = FindBelow(train, "EngineCollider");
    if (!ec && tc.Scon && tc.Scon->engineRb) ec = tc.Scon->engineRb->gameObject();
    if (ec) engine_ = Ref<Transform>(ec->transform());
    lever_ = Ref<AccelLiver>(train ? train->GetComponentInChildren<AccelLiver>(true) : nullptr);
    if (Break3D* b = train ? train->GetComponentInChildren<Break3D>(true) : nullptr)
        brakeHandle_ = Ref<GameObject>(b->gameObject());
    GameObject* gm = tc.gameObject();
    brakeButton_ = Ref<GameObject>(FindBelow(gm, "BrakeButton"));
    hornButton_ = Ref<GameObject>(FindBelow(gm, "HornButton"));
    timer_ = Ref<Timer>(gm->GetComponent<Timer>());

    for (ParkingSpot* spot : FindObjectsOfType<ParkingSpot>(false)) {
        Stop s;
        GameObject* zone = spot->gameObject();
        s.zone = Ref<GameObject>(zone);
        s.wrong = spot->isWrongStation;
        GameObject* front = nullptr;
        zone->VisitSubtree(true, [&](GameObject* g) {
            for (ParkTriggers* p : g->GetComponents<ParkTriggers>())
                if (p->Type == ParkType::Front && p->Spot.get() == spot) front = g;
            return front == nullptr;
        });
        if (!front) front = FindBelow(zone, "FrontTrigger");
        if (!front) front = zone;
        s.front = Ref<Transform>(front->transform());
        if (auto* box = front->GetComponent<BoxCollider>())
            s.halfLength = 0.5f * box->size.z * std::fabs(front->transform()->lossyScale().z);
        GameObject* parent = zone->parentObject();
        s.name = zone->name == "StopZone" && parent ? parent->name : zone->name;
        stops_.push_back(std::move(s));
    }
    if (Scene* scene = SceneManager::GetActiveScene())
        for (const auto& g : scene->objects())
            if (g->name == "HornZoneMain") crossings_.push_back({Ref<GameObject>(g.get()), 0});
    for (Signal* sig : FindObjectsOfType<Signal>(false))
        signals_.push_back({Ref<GameObject>(sig->gameObject()), sig->RedLight});
    for (GameObject* g : GameObject::FindGameObjectsWithTag("SpeedZone")) {
        Zone z{Ref<GameObject>(g), 0};
        if (ReadIntField(g, "SpeedZone", "Limit", z.limit)) speedZones_.push_back(z);
    }
    TrainSelfControll* sc = tc.Scon.live();
    Log::Info(Fmt("autopilot: driving %s with %s (top speed %d, limit %d): %d stops in %s",
                  sceneName_.c_str(), train ? train->name.c_str() : "no train",
                  sc ? static_cast<int>(sc->MaxSpeed) : 0, tc.curSpeedLimit, tc.TotalStations,
                  Clock(static_cast<float>(tc.TotalTime)).c_str()));
    if (!engine_)
        Log::Warning("autopilot: the train has no \"EngineCollider\"; stops cannot be planned");
}

void Autopilot::PressDoorButton(TrainController& tc) {
    GameObject* door = tc.DoorButton.live();
    if (door && door->activeInHierarchy()) {
        if (doorSeen_ < 0) doorSeen_ = sceneTime_;
        if (sceneTime_ - doorSeen_ >= kDoorDelay && finger_ != Finger::Tap && !clickPending_) {
            bool closing = tc.DoorCanbeClosed;
            if (auto* img = door->GetComponent<Image>(); img && tc.DoorSprites.size() > 1)
                closing = img->sprite == tc.DoorSprites[1];
            Log::Info(closing ? "autopilot: closing the doors" : "autopilot: opening the doors");
            Click(door);
            doorSeen_ = -1;
        }
        waitingSince_ = -1;
        return;
    }
    doorSeen_ = -1;
    if (door && door->activeSelf()) {
        // Shown, yet under a hidden panel: no finger can reach it. Run its tap bindings as the
        // player would have reached them, and say what the content should change.
        if (hiddenDoorSeen_ < 0) hiddenDoorSeen_ = sceneTime_;
        if (sceneTime_ - hiddenDoorSeen_ >= 2 * kDoorDelay) {
            Log::Warning("autopilot: the door button is shown under the hidden HUD; pressing it "
                         "anyway (keep the door button outside the HUD panel)");
            AutopilotHands::Click(door->GetComponent<Button>());
            hiddenDoorSeen_ = -1;
        }
        return;
    }
    hiddenDoorSeen_ = -1;
    // A station sequence that never offers the door button would hold the train for ever.
    const bool sequence = tc.inAction || !Shown(tc.HUD);
    if (!sequence) {
        waitingSince_ = -1;
        return;
    }
    if (waitingSince_ < 0) waitingSince_ = sceneTime_;
    if (sceneTime_ - waitingSince_ > kNoDoorButton) {
        Log::Warning("autopilot: no door button 10 s into the station sequence; showing it (the "
                     "pickup camera path should send \"ShowDoorButton\" to \"GameManager\")");
        AutopilotHands::Send(tc.gameObject(), "ShowDoorButton");
        waitingSince_ = -1;
    }
}

float Autopilot::Ahead(const Vector3& p) const {
    Transform* e = engine_.live();
    if (!e) return std::numeric_limits<float>::infinity();
    return Vector3::Dot(e->forward(), p - e->position());
}

void Autopilot::Drive(TrainController& tc) {
    TrainSelfControll* sc = tc.Scon.live();
    if (!sc || !engine_) return;

    // The next stop: the nearest armed, right platform whose front trigger is not behind.
    const float inf = std::numeric_limits<float>::infinity();
    int next = -1;
    float d = inf;
    for (size_t i = 0; i < stops_.size(); ++i) {
        Stop& s = stops_[i];
        if (s.wrong || s.missed || !Shown(s.zone) || !s.front) continue;
        const float a = Ahead(s.front->position());
        if (a < -s.halfLength) {
            if (static_cast<int>(i) == stopIndex_) {
                s.missed = true;
                Log::Warning(Fmt("autopilot: overran %s by %.0f m; driving on", s.name.c_str(),
                                 -a - s.halfLength));
            }
            continue;
        }
        if (a < d) {
            d = a;
            next = static_cast<int>(i);
        }
    }

    DriveInput in;
    in.speed = sc->CurSpeed;
    in.unitsPerMs = TrainSelfControll::SpeedFactor();
    in.limit = static_cast<float>(tc.curSpeedLimit);
    in.maxSpeed = sc->MaxSpeed;
    in.stopDistance = d;
    in.stopHalfLength = next >= 0 ? stops_[next].halfLength : 8;
    in.braking = braking_;
    for (const Zone& z : speedZones_) {
        if (!Shown(z.object) || z.limit >= tc.curSpeedLimit) continue;
        // Plan to the zone's near end, not its centre (zones are some 20 m long).
        const float a = Ahead(z.object->transform()->position()) - kZoneLead;
        if (a > -kZoneLead && a < kLookAhead && a < in.nextLimitDistance) {
            in.nextLimitDistance = std::max(0.0f, a);
            in.nextLimit = static_cast<float>(z.limit);
        }
    }
    // A red signal ahead: stand short of it until it turns green (its fine trigger lies 10 m
    // beyond the mast).
    bool red = false;
    for (const SignalAhead& sg : signals_) {
        if (!sg.object || !Shown(sg.red)) continue;
        const float a = Ahead(sg.object->transform()->position()) - kSignalStand;
        if (a > -kSignalStand + 1 && a < kLookAhead && a < in.holdDistance) {
            in.holdDistance = std::max(0.0f, a);
            red = true;
        }
    }
    if (red != holding_)
        Log::Info(
            red ? Fmt("autopilot: red signal ahead; stopping short of it (%.0f m)", in.holdDistance)
                : std::string("autopilot: the signal is green; driving on"));
    holding_ = red;
    const DriveCommand cmd = PlanDrive(in);

    if (next != stopIndex_ && next >= 0) {
        stopIndex_ = next;
        announcedDrive_ = false;
    }
    if (!announcedDrive_ && cmd.throttle > 0 && next >= 0) {
        announcedDrive_ = true;
        Log::Info(Fmt("autopilot: pulling away for %s (%.0f m)", stops_[next].name.c_str(), d));
    }
    if (cmd.brake && !braking_ && next >= 0 && d < kLookAhead && next != brakeLogged_) {
        brakeLogged_ = next;
        Log::Info(Fmt("autopilot: braking for %s at %.0f m (speed %.0f)", stops_[next].name.c_str(),
                      d, in.speed));
    }
    Brake(cmd.brake);
    if (!cmd.brake) Throttle(tc, cmd.throttle);

    // Junctions: the HUD arrow shows the side of the line; ask for it as the turn buttons do
    // (the lever reset past the points clears the request).
    for (int side = 0; side < 2; ++side) {
        const bool shown =
            side < static_cast<int>(tc.TurnIndicators.size()) && Shown(tc.TurnIndicators[side]);
        if (shown && !arrowSeen_[side]) {
            Log::Info(side == 0 ? "autopilot: junction ahead; switching left"
                                : "autopilot: junction ahead; switching right");
            AutopilotHands::Send(tc.gameObject(), "turnLeft", side == 0);
        }
        arrowSeen_[side] = shown;
    }

    // Level crossings: the horn from shortly before the crossing's zone until it is done.
    int horn = -1;
    for (size_t i = 0; i < crossings_.size(); ++i) {
        if (!Shown(crossings_[i].object)) continue;
        const float a = Ahead(crossings_[i].object->transform()->position());
        if (a < 40 && a > -60) horn = static_cast<int>(i);
    }
    if (horn >= 0 && horn != crossingHorn_)
        Log::Info("autopilot: sounding the horn for a crossing");
    crossingHorn_ = horn;
    Horn(horn >= 0);
}

void Autopilot::LiftFinger() {
    if (finger_ == Finger::Free) return;
    if (Input::IsFingerDown(kFinger)) Input::InjectTouchUp(kFinger);
    finger_ = Finger::Free;
    fingerFrames_ = 0;
}

void Autopilot::Click(GameObject* button) {
    // A tap as a finger gives it: down on the button's centre, up on the next frame (the lift
    // also releases a brake that the stop set, as a player's tap does). A button covered by
    // something else is pressed through the UI instead.
    Vector2 at{0, 0};
    bool reachable = false;
    if (auto* rt = button->GetComponent<RectTransform>()) {
        at = rt->ScreenCenter();
        reachable = IsOrBelow(EventSystem::RaycastUI(at), button);
    }
    if (reachable && finger_ == Finger::Free && fingerFrames_ >= 1) {
        Input::InjectTouchDown(kFinger, at);
        finger_ = Finger::Tap;
        fingerFrames_ = 0;
        return;
    }
    if (finger_ != Finger::Free) LiftFinger();
    AutopilotHands::Press(button, kClickPointer);
    clickPending_ = true;
}

void Autopilot::Brake(bool on) {
    braking_ = on;
    if (!on) {
        if (finger_ == Finger::Brake) LiftFinger();
        return;
    }
    if (finger_ == Finger::Brake || finger_ == Finger::Tap) return;
    if (finger_ == Finger::Lever) {
        LiftFinger(); // the next frame presses the brake
        return;
    }
    if (fingerFrames_ < 1) return; // let the game see the last lift first
    Vector2 at;
    GameObject* button = brakeButton_.live();
    if (button && button->activeInHierarchy()) {
        if (auto* rt = button->GetComponent<RectTransform>()) at = rt->ScreenCenter();
    } else if (AccelLiver* lv = lever_.live();
               !(brakeHandle_ &&
                 ScreenPointOf(brakeHandle_.live(), lv ? lv->Cam.live() : nullptr, at))) {
        return; // neither the button nor the cab handle is in reach
    }
    Input::InjectTouchDown(kFinger, at);
    finger_ = Finger::Brake;
    fingerFrames_ = 0;
}

void Autopilot::Throttle(TrainController& tc, float value) {
    if (tc.CurCamView != CamView::DriveView) {
        if (finger_ == Finger::Lever) LiftFinger();
        Slider* slider = tc.AccelSlider.live();
        if (slider && slider->gameObject()->activeInHierarchy() &&
            std::fabs(slider->value - value) > 0.02f)
            AutopilotHands::SetSliderValue(slider, value);
        return;
    }
    // The cab view: the throttle lever, a rate control held with the finger above or below
    // where the drag began.
    AccelLiver* lv = lever_.live();
    if (finger_ == Finger::Brake || finger_ == Finger::Tap) {
        if (finger_ == Finger::Brake) LiftFinger();
        return;
    }
    // Hysteresis: take hold of the lever for a clear change, let go once close.
    const float error = value - tc.Accel;
    if (std::fabs(error) <= (finger_ == Finger::Lever ? 0.015f : 0.06f) || !lv) {
        if (finger_ == Finger::Lever) LiftFinger();
        return;
    }
    if (leverFailed_) {
        // The lever cannot be reached: leave the cab view for one with the slider.
        if (Shown(tc.CamButton) && finger_ == Finger::Free && fingerFrames_ >= 1)
            Click(tc.CamButton.live());
        return;
    }
    if (finger_ == Finger::Free) {
        Vector2 at;
        if (fingerFrames_ < 1) return;
        if (!ScreenPointOf(lv->gameObject(), lv->Cam.live(), at)) {
            leverFailed_ = true;
            Log::Warning("autopilot: the cab's throttle lever is out of the cab camera's view; "
                         "using the camera button");
            return;
        }
        Input::InjectTouchDown(kFinger, at);
        finger_ = Finger::Lever;
        fingerFrames_ = 0;
        return;
    }
    if (fingerFrames_ >= 3 && !lv->dragging) {
        leverFailed_ = true;
        Log::Warning("autopilot: a touch on the cab's throttle lever does not grab it; using the "
                     "camera button");
        LiftFinger();
        return;
    }
    const float h = static_cast<float>(Screen::height());
    const Vector2 now = Input::FingerPosition(kFinger);
    const float y = (lv->firstPos + (error > 0 ? 0.05f : -0.05f)) * h;
    Input::InjectTouchMove(kFinger, {now.x, y});
}

void Autopilot::Horn(bool on) {
    if (on == hornHeld_) return;
    GameObject* button = hornButton_.live();
    if (on) {
        if (!button || !button->activeInHierarchy()) return;
        AutopilotHands::Press(button, kHornPointer);
    } else {
        AutopilotHands::Release(kHornPointer);
    }
    hornHeld_ = on;
}

namespace {

const bool registered = [] {
    ScenarioExtensions::RegisterAutopilot([](std::string& error) {
        if (!TypeRegistry::Find("TrainController")) {
            error = "the level run is not linked in";
            return false;
        }
        Autopilot::instance().Enable(true);
        return true;
    });
    ScenarioExtensions::RegisterCommand(
        "autopilot",
        [](const ScenarioArgs& a) {
            const std::string w = a.words.empty() ? "" : a.words[0];
            if (a.words.size() != 1 || (w != "on" && w != "off"))
                return ScenarioReply::Error("autopilot: write `autopilot on` or `autopilot off`");
            if (w == "on")
                Autopilot::instance().Enable(false);
            else
                Autopilot::instance().Disable();
            return ScenarioReply{};
        },
        "autopilot on | autopilot off");
    ScenarioExtensions::RegisterAccessor("autopilot.outcome", [](const ScenarioArgs&, Value& out) {
        out = Value(Autopilot::instance().outcome());
        return ScenarioReply{};
    });
    return true;
}();

} // namespace

} // namespace autopilot
