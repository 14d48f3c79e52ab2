// Camera manager: start-up in the opening or straight in the current view, view switching and
// the driver figure, pickup, drop and finish sequences, spot cameras, and the crash and
// barricade camera placements.
#include "cameras/CamManager.h"
#include "cameras/SpotCameraTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

/// Records the messages that the camera manager sends down the train.
class MessageLog : public Behaviour {
  public:
    // Kept in arrival order, so a test can compare the whole list to check both which messages
    // came and their sequence.
    std::vector<std::string> got;
    void FreezTrain() { got.push_back("FreezTrain"); }
    void Reposition() { got.push_back("Reposition"); }
    void StepOut() { got.push_back("StepOut"); }
    void OpenDoor() { got.push_back("OpenDoor"); }
    void LimitedFreez() { got.push_back("LimitedFreez"); }
    int Count(const std::string& m) const {
        return static_cast<int>(std::count(got.begin(), got.end(), m));
    }
};

} // namespace

// Messages are sent by name, so each string here must match the name that is sent; a handler left
// out of this list would leave no entry in the log.
ENGINE_REGISTER_TYPE(MessageLog, engine::Behaviour) {
    type.method("FreezTrain", &MessageLog::FreezTrain)
        .method("Reposition", &MessageLog::Reposition)
        .method("StepOut", &MessageLog::StepOut)
        .method("OpenDoor", &MessageLog::OpenDoor)
        .method("LimitedFreez", &MessageLog::LimitedFreez);
}

namespace {

// Holds a hand-built train and level controller. The raw pointers are refilled by Build, so a test
// that calls Build again must use the new objects and not pointers it copied earlier.
class CamManagerTest : public enginetest::EngineFixture {
  protected:
    CamManager* cm = nullptr;
    TrainController* tc = nullptr;
    GameObject* train = nullptr;
    GameObject* driver = nullptr;
    GameObject *hud = nullptr, *camButton = nullptr, *controls = nullptr;
    MessageLog* messages = nullptr; // on a child of the train

    void SetUp() override { Build(true); }
    /// A train with five view cameras, a driver, the action camera and two path objects; the
    /// level has begun (`gameStarted`, a save-point restart) or not (the level's first train).
    void Build(bool gameStarted, CamView view = CamView::FreeOrbit) {
        // Build runs the base set-up itself, which lets a test call it a second time to start over
        // with other arguments.
        EngineFixture::SetUp();
        Time::setTimeScale(1);
        // A level controller that never wakes: only its fields and operations are used here.
        GameObject* gm = GameObject::Create("GameManager");
        // Switched off before the controller is added; in the other order the controller could
        // wake on being added.
        gm->SetActive(false);
        tc = gm->AddComponent<TrainController>();
        // The start state and view have to be in place before the train's first frame, because the
        // camera manager chooses between the opening and the current view when it starts.
        tc->GameStarted = gameStarted;
        tc->CurCamView = view;
        // The controller never wakes, so the shared instance is set by hand here and cleared by
        // hand in TearDown.
        TrainController::instance = Ref<TrainController>(tc);
        hud = Ui("HUD", tc->HUD);
        camButton = Ui("CamButton", tc->CamButton);
        controls = Ui("UIControlles", tc->UIControlles);

        train = GameObject::Create("Train");
        train->transform()->setEulerAngles({0, 90, 0}); // the train's right is world -Z
        // The train stays inactive while it is put together, so the camera manager has its views,
        // driver, action camera and paths before it wakes at the SetActive(true) below.
        train->SetActive(false);
        tc->TrainOnTrack = Ref<GameObject>(train);
        cm = train->AddComponent<CamManager>();
        // The position in AllCams is the numeric value of CamView: index 2 is TrackView and index
        // 3 is DriveView in the tests below.
        for (int i = 0; i < 5; ++i)
            cm->AllCams.emplace_back(Child("View" + std::to_string(i)));
        driver = Child("Driver");
        cm->Driver = Ref<GameObject>(driver);
        cm->ActionCam = Ref<Camera>(Child("ActionCamera")->AddComponent<Camera>());
        for (int i = 0; i < 2; ++i) {
            auto* path = Child("Path" + std::to_string(i))->AddComponent<CameraPathAnimator>();
            path->points = {{0, 5, 0}, {0, 5, 20}};
            cm->ActionCamAnim.emplace_back(path);
        }
        // The log sits on a child and not on the train itself, so a message is recorded only if it
        // travels down the hierarchy.
        messages = Child("Passenger")->AddComponent<MessageLog>();
        train->SetActive(true);
        tc->CManager = Ref<Component>(cm);
        Engine::Frame(1.0 / 60); // Start
    }
    // The controller instance and the time scale are global state. Both are put back before the
    // engine goes down, so a slow-motion test cannot slow the next one.
    void TearDown() override {
        TrainController::instance.reset();
        Time::setTimeScale(1);
        EngineFixture::TearDown();
    }
    GameObject* Child(const std::string& name) {
        GameObject* c = GameObject::Create(name);
        c->transform()->SetParent(train->transform());
        return c;
    }
    static GameObject* Ui(const std::string& name, Ref<GameObject>& field) {
        GameObject* g = GameObject::Create(name);
        field = Ref<GameObject>(g);
        return g;
    }
    // Both the object and its camera component must be on; either one switched off means the
    // action camera shows nothing.
    bool ActionCamOn() const {
        return cm->ActionCam->gameObject()->activeSelf() && cm->ActionCam->isEnabled();
    }
    bool PathOn(int i) const { return cm->ActionCamAnim[i]->gameObject()->activeSelf(); }
    // Counts the views instead of looking for one, so a switch that forgets to hide the old view
    // shows up as 2.
    int ViewsOn() const {
        int n = 0;
        for (auto& c : cm->AllCams)
            n += c->activeSelf();
        return n;
    }
    // Advances by real time in frames of 1/60 s; game time passes at the current time scale. The
    // added half rounds to the nearest frame, so 2.9 s gives 174 frames even if the float product
    // falls just under 174.
    static void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i)
            Engine::Frame(1.0 / 60);
    }
};

} // namespace

// With the level already begun, the start skips the opening: exactly one view is on, the action
// camera and both paths are off, and the train is never told to freeze.
TEST_F(CamManagerTest, TrainPlacedAfterTheStartShowsTheCurrentViewWithHudAndCameraButton) {
    hud->SetActive(false); // as a crash left them
    camButton->SetActive(false);
    Build(true, CamView::TrackView);
    EXPECT_EQ(CamManager::instance.get(), cm);
    EXPECT_TRUE(cm->AllCams[2]->activeSelf());
    EXPECT_EQ(ViewsOn(), 1);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(camButton->activeSelf());
    EXPECT_FALSE(ActionCamOn());
    EXPECT_FALSE(PathOn(0) || PathOn(1));
    EXPECT_EQ(messages->Count("FreezTrain"), 0) << "no opening";
}

// With GameStarted false the manager plays path 0 through the action camera and hides the views,
// HUD and camera button. Comparing the whole message list also fixes the order: freeze first, then
// reposition.
TEST_F(CamManagerTest, FirstTrainPlaysTheOpening) {
    Build(false);
    EXPECT_EQ(ViewsOn(), 0);
    EXPECT_TRUE(ActionCamOn());
    EXPECT_TRUE(PathOn(0));
    EXPECT_FALSE(PathOn(1));
    EXPECT_TRUE(cm->ActionCamAnim[0]->isPlaying);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(camButton->activeSelf());
    EXPECT_EQ(messages->got, (std::vector<std::string>{"FreezTrain", "Reposition"}));

    // Whatever was showing, the spot-off call brings back the view, HUD and camera button.
    cm->TriggerSpotCam(false);
    EXPECT_FALSE(ActionCamOn());
    // FreeOrbit is the view Build sets by default, so this shows that the current view is
    // restored.
    EXPECT_TRUE(cm->AllCams[static_cast<int>(CamView::FreeOrbit)]->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(camButton->activeSelf());
}

// Six steps cover the five views and the wrap back to the first. The expected index is read from
// CurCamView after each step, so the test does not depend on the order in which the button visits
// the views.
TEST_F(CamManagerTest, SetCamShowsOneViewAndHidesDriverOnlyInDriveView) {
    EXPECT_FALSE(cm->ActionCam->gameObject()->activeSelf());
    EXPECT_FALSE(cm->ActionCamAnim[0]->gameObject()->activeSelf());
    for (int step = 0; step < 6; ++step) { // the camera button's cycle, and round again
        tc->UpdateCamIndex();
        const int view = static_cast<int>(tc->CurCamView);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(cm->AllCams[i]->activeSelf(), i == view) << "view " << view;
        EXPECT_EQ(driver->activeSelf(), view != static_cast<int>(CamView::DriveView))
            << "view " << view;
    }
    // With no driver there is nothing to hide, but the switch to DriveView must still go through.
    // Sending SetCam by name also checks that it is registered.
    cm->Driver = nullptr; // a train without a driver figure
    tc->CurCamView = CamView::DriveView;
    train->SendMessage("SetCam");
    EXPECT_TRUE(cm->AllCams[3]->activeSelf());
}

TEST_F(CamManagerTest, PickupKeepsTheCameraButtonAndFinishPutsThePathsAway) {
    // Set beforehand so that the check below proves the pickup sequence clears it.
    tc->TrainStarted = true;
    cm->PickupAction();
    EXPECT_FALSE(tc->TrainStarted);
    EXPECT_EQ(ViewsOn(), 0);
    EXPECT_TRUE(ActionCamOn());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(camButton->activeSelf()) << "only the opening hides it";
    EXPECT_TRUE(PathOn(0));
    EXPECT_FALSE(PathOn(1));
    EXPECT_EQ(messages->got, (std::vector<std::string>{"FreezTrain", "Reposition"}));

    // The view comes back through SetCam and the paths are put away by FinishAction; the checks
    // run after both messages have been handled.
    train->SendMessage("SetCam");
    train->SendMessage("FinishAction");
    EXPECT_FALSE(PathOn(0) || PathOn(1));
    EXPECT_FALSE(ActionCamOn());
    EXPECT_EQ(ViewsOn(), 1);
}

// A drop uses path 1 and freezes the train at once, without the Reposition that a pickup sends.
// The three-second wait is bracketed: nothing at 2.9 s, both messages in order by 3.1 s.
TEST_F(CamManagerTest, DropStepsOutAndOpensTheDoorsThreeSecondsLater) {
    cm->DropAction();
    EXPECT_TRUE(PathOn(1));
    EXPECT_FALSE(PathOn(0));
    EXPECT_TRUE(cm->ActionCamAnim[1]->isPlaying);
    EXPECT_TRUE(ActionCamOn());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(messages->got, (std::vector<std::string>{"FreezTrain"}));
    Run(2.9f);
    EXPECT_EQ(messages->Count("StepOut"), 0);
    Run(0.2f);
    EXPECT_EQ(messages->got, (std::vector<std::string>{"FreezTrain", "StepOut", "OpenDoor"}));

    // The wait is game time: at half speed it takes twice as long.
    Build(true);
    // Set after Build, which resets the scale to 1. At half speed 5.9 s of real time is 2.95 s of
    // game time, just short of the wait, and 6.1 s is 3.05 s, just past it.
    Time::setTimeScale(0.5f);
    cm->DropAction();
    Run(5.9f);
    EXPECT_EQ(messages->Count("StepOut"), 0);
    Run(0.2f);
    EXPECT_EQ(messages->Count("StepOut"), 1);
}

TEST_F(CamManagerTest, SpotCameraVolumesSwitchToTheSpotCameraAndBack) {
    GameObject* spotCam = GameObject::Create("SpotCam");
    spotCam->AddComponent<Camera>();
    // Off from the start, so that its being active later can only come from a volume.
    spotCam->SetActive(false);
    tc->SpotCam = Ref<GameObject>(spotCam);
    GameObject* stand = GameObject::Create("Stand");
    stand->transform()->setPosition({5, 4, 50});
    // Makes a trigger box 4 deep along z around the given point. The two volumes stand at 40 and
    // 80, far enough apart that a body 4 long cannot touch both. Spot stays unset when withSpot is
    // false.
    auto volume = [&](const char* name, float z, bool enable, bool withSpot) {
        GameObject* v = GameObject::Create(name);
        v->transform()->setPosition({0, 1, z});
        auto* box = v->AddComponent<BoxCollider>();
        box->size = {6, 6, 4};
        box->isTrigger = true;
        auto* t = v->AddComponent<SpotCameraTrigger>();
        t->enable = enable;
        if (withSpot) t->Spot = Ref<Transform>(stand->transform());
    };
    volume("SpotOn", 40, true, true);
    volume("SpotOff", 80, false, false);
    GameObject* engineBody = GameObject::Create("EngineCollider");
    engineBody->AddComponent<BoxCollider>()->size = {2, 2, 4};
    auto* rb = engineBody->AddComponent<Rigidbody>();
    // Kinematic and without gravity, so the body stays where the test puts it instead of falling
    // out of the volume.
    rb->isKinematic = true;
    rb->useGravity = false;
    // The coach has the same kinds of collider and body settings as the engine, so the volume must
    // tell the two apart by something else.
    GameObject* coach = GameObject::Create("Coach");
    coach->AddComponent<BoxCollider>();
    auto* crb = coach->AddComponent<Rigidbody>();
    crb->isKinematic = true;
    crb->useGravity = false;
    // Moves the body and then runs six frames, which gives physics time to report the overlap.
    auto at = [](GameObject* g, float z) {
        g->transform()->setPosition({0, 1, z});
        Run(0.1f);
    };

    // The coach goes first and stays inside, so the engine's arrival is also checked with another
    // body already in the volume.
    at(coach, 40);
    EXPECT_FALSE(spotCam->activeSelf()) << "only the engine counts";
    at(engineBody, 40);
    EXPECT_TRUE(spotCam->activeSelf());
    // Compared with exactly zero because the camera should take the stand's position as it is,
    // with no arithmetic to round.
    EXPECT_EQ((spotCam->transform()->position() - Vector3{5, 4, 50}).magnitude(), 0.0f);
    EXPECT_EQ(ViewsOn(), 0);
    at(engineBody, 80);
    EXPECT_FALSE(spotCam->activeSelf());
    EXPECT_EQ(ViewsOn(), 1);
    EXPECT_EQ((spotCam->transform()->position() - Vector3{5, 4, 50}).magnitude(), 0.0f)
        << "a volume without a stand leaves the spot camera where it is";
}

// The train is turned by 90 degrees, so its right is world -Z. From contact (10, 0, 5), 3 up and 8
// to the right gives (10, 3, -3).
TEST_F(CamManagerTest, CrashCameraStandsAboveAndRightOfContact) {
    Log::Mark();
    const Vector3 contact{10, 0, 5};
    cm->LevelFailAction(contact);
    Transform* cam = cm->ActionCam->transform();
    const Vector3 expected = contact + Vector3{0, 3, 0} + Vector3{0, 0, -8};
    EXPECT_NEAR((cam->position() - expected).magnitude(), 0.0f, 1e-4f);
    // The dot product of two unit vectors is 1 only when they point the same way, so this checks
    // that the camera looks at the contact.
    EXPECT_NEAR(Vector3::Dot(cam->forward(), (contact - expected).normalized()), 1.0f, 1e-4f);
    EXPECT_EQ(cam->parent(), nullptr) << "detached so it stays while the train moves on";
    EXPECT_TRUE(ActionCamOn());
    EXPECT_EQ(ViewsOn(), 0);
    EXPECT_EQ(messages->Count("LimitedFreez"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Log::CountSinceMark("Hitted Slow Motion Effect"), 1);
    // Moving the train afterwards shows that the camera really is free of it: still attached, it
    // would shift by 100.
    train->transform()->setPosition({0, 0, 100});
    EXPECT_NEAR((cam->position() - expected).magnitude(), 0.0f, 1e-4f);
}

TEST_F(CamManagerTest, BarricadeCameraLooksAtTheEngineTurnsATenthAndSetsTheBarricadeLoose) {
    GameObject* barricade = GameObject::Create("Barricade");
    // Only a collider is added, so the Rigidbody found after the call must have come from
    // BarricadeAction.
    barricade->AddComponent<BoxCollider>();
    barricade->transform()->setPosition({100, 0, 0});
    barricade->transform()->setEulerAngles({0, 180, 0}); // right = -X, forward = -Z
    GameObject* engineObj = Child("Engine");
    engineObj->transform()->setPosition({90, 1, 0});
    cm->Engine = Ref<Transform>(engineObj->transform());
    Log::Mark();
    cm->BarricadeAction(Ref<Transform>(barricade->transform()));
    Transform* cam = cm->ActionCam->transform();
    const Vector3 expected{100 + 6, 8, 8}; // 8 up, 6 to its left, 8 behind it
    EXPECT_NEAR((cam->position() - expected).magnitude(), 0.0f, 1e-3f);
    const Vector3 aim = (Vector3{90, 1, 0} - expected).normalized();
    EXPECT_NEAR(Vector3::Dot(cam->forward(), aim), 1.0f, 1e-4f);
    // Taken after the camera has been aimed and before any frame runs, so it is the rotation from
    // which the turn starts.
    const Quaternion start = cam->rotation();
    EXPECT_EQ(cam->parent(), nullptr);
    EXPECT_NE(barricade->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(messages->Count("LimitedFreez"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_EQ(Log::CountSinceMark("Hitted Slow Motion Effect"), 1);
    // At scale 0.2, 10.1 s of real time is 2.02 s of game time, slightly more than the turn needs.
    // Multiplying the 36 degrees on the right of the start rotation applies them about the
    // camera's own axis; on the left they would turn about the world's.
    Run(10.1f); // 2 s of game time at 0.2
    // A tenth of a turn about its own y axis.
    EXPECT_LT(Quaternion::Angle(cam->rotation(), start * Quaternion::AngleAxis(36, Vector3::up())),
              0.05f);
    EXPECT_NEAR(Quaternion::Angle(cam->rotation(), start), 36.0f, 0.05f);
    EXPECT_NEAR((cam->position() - expected).magnitude(), 0.0f, 1e-3f) << "it turns in place";
}

// Uses 0.3, which differs from the crash and barricade scales, so the argument itself must reach
// the time scale.
TEST_F(CamManagerTest, SlowMotionSetsTheTimeScale) {
    cm->slowMotion(0.3f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
}

// The path is given in local coordinates, so it has to follow the train to each stop. A path fixed
// in the world would end in the wrong place, since the two stops differ in x, height and z.
TEST_F(CamManagerTest, PickupPathPlaysAroundTheTrainAtEveryStation) {
    CameraPathAnimator* path = cm->ActionCamAnim[0].get();
    path->target = Ref<Transform>(cm->ActionCam->transform());
    path->local = true;
    path->points = {{6, 4, -10}, {6, 4, 10}};
    path->rotations = {{10, -90, 0}, {10, -90, 0}};
    path->duration = 1;
    // One more than the stops made here, so a station is still left after both arrivals.
    tc->TotalStations = 3;
    for (const Vector3 stop : {Vector3{0, 0, 500}, Vector3{200, 10, 1400}}) {
        SCOPED_TRACE(stop.z);
        train->transform()->setPosition(stop);
        // Cleared by hand because no finish sequence runs between the two stops.
        tc->inAction = false;
        tc->StationArrived(nullptr); // as a stop zone reports it: seek, play, pickup sequence
        EXPECT_TRUE(ActionCamOn());
        // Longer than the path's one second, so the camera has come to rest at the last point.
        Run(1.2f);
        Transform* cam = cm->ActionCam->transform();
        // Worked out after the train has moved, through the path's own transform, so the expected
        // point is the one for this stop.
        const Vector3 end = path->transform()->TransformPoint({6, 4, 10}); // moved with the train
        EXPECT_NEAR((cam->position() - end).magnitude(), 0.0f, 1e-3f);
        const Quaternion facing = path->transform()->rotation() * Quaternion::Euler({10, -90, 0});
        EXPECT_LT(Quaternion::Angle(cam->rotation(), facing), 0.05f);
    }
    EXPECT_EQ(tc->StationsReached, 2);
}
