// Crashes, failures and save points through real contacts: a one-body rail train (its shell
// and a front "EngineCollider" report to CheckCollisions on the body) with its camera
// manager runs along a straight line into dummy vehicles, AI bodies, barricades and save-point
// volumes. The level controller never wakes: its fields and operations are used as the crash
// rules use them, and the real failure scenes load from the content build list.
#include "cameras/CamManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RailTrain.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackPiece.h"
#include "engine/prefs/Prefs.h"
#include "levelrun/TrainController.h"
#include "levelrun/crashes/Barricade.h"
#include "levelrun/crashes/GroundLevelFail.h"
#include "levelrun/crashes/SavePoint.h"
#include "levelrun/trackrules/CheckCollisions.h"
#include "world/BGSoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

/// Keeps the first contact point the engine body reports (the one the crash camera aims at).
class FirstContact : public Behaviour {
  public:
    bool got = false;
    Vector3 point;
    void OnCollisionEnter(const Collision& c) override {
        if (!got && c.contactCount() > 0) point = c.GetContact(0).point, got = true;
    }
};

} // namespace

ENGINE_REGISTER_TYPE(FirstContact, engine::Behaviour) {}

namespace {

constexpr double kFrame = 1.0 / 60;

class Crashes : public enginetest::EngineFixture {
  protected:
    TrainController* tc = nullptr;
    GameObject* train = nullptr; // the rail train root, carrying the camera manager
    GameObject* body = nullptr;  // its one body, "Engine", with CheckCollisions
    GameObject* front = nullptr; // the body's "EngineCollider" at its front end
    RailTrain* rail = nullptr;
    CamManager* cm = nullptr;
    AudioSource* effects = nullptr; // the sound manager's effect source
    std::vector<Ref<AudioClip>> clips;
    FirstContact* contact = nullptr;
    std::string level; // the name of the scene the test builds in

    void SetUp() override {
        EngineFixture::SetUp();
        Time::setTimeScale(1);
        GameObject* gm = GameObject::Create("GameManager");
        gm->SetActive(false);
        tc = gm->AddComponent<TrainController>();
        tc->GameStarted = true; // the camera manager starts in the current view
        TrainController::instance = Ref<TrainController>(tc);

        GameObject* line = GameObject::Create("Line");
        auto* piece = line->AddComponent<TrackPiece>();
        for (int i = 0; i <= 40; ++i)
            piece->points.push_back({0, 0, i * 25.0f});

        GameObject* sound = GameObject::Create("BGSoundManager");
        sound->AddComponent<AudioSource>();
        effects = sound->AddComponent<AudioSource>();
        auto* sm = sound->AddComponent<BGSoundManager>();
        for (int i = 0; i < 3; ++i)
            clips.emplace_back(std::make_shared<AudioClip>());
        sm->SoundClips = clips;
        level = ActiveScene();
        Log::Mark();
    }
    void TearDown() override {
        TrainController::instance.reset();
        BGSoundManager::instance.reset();
        Time::setTimeScale(1);
        EngineFixture::TearDown();
    }

    /// The train with its front `frontName` collider at z, running at `speed` m/s along +Z.
    void MakeTrain(float z, float speed, const std::string& frontName = "EngineCollider") {
        train = GameObject::Create("Train");
        train->transform()->setPosition({0, 0, z - 3.5f});
        train->SetActive(false);
        rail = train->AddComponent<RailTrain>();
        cm = train->AddComponent<CamManager>();
        for (int i = 0; i < 5; ++i)
            cm->AllCams.emplace_back(Child(train, "View" + std::to_string(i)));
        cm->ActionCam = Ref<Camera>(Child(train, "ActionCamera")->AddComponent<Camera>());
        body = Child(train, "Engine");
        body->transform()->setLocalPosition({0, 1.5f, 0});
        body->AddComponent<BoxCollider>()->size = {2, 2, 6};
        body->AddComponent<Rigidbody>()->useGravity = false;
        body->AddComponent<CheckCollisions>();
        contact = body->AddComponent<FirstContact>();
        front = Child(body, frontName);
        front->transform()->setLocalPosition({0, 0, 3});
        front->AddComponent<BoxCollider>()->size = {2, 2, 1};
        tc->TrainOnTrack = Ref<GameObject>(train);
        tc->CManager = Ref<Component>(cm);
        tc->BackUpTrain = Ref<GameObject>(Instantiate(train)); // inactive, as the level makes it
        train->SetActive(true);
        Engine::Frame(kFrame); // placed on the line, camera manager started
        rail->setSpeed(speed);
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* c = GameObject::Create(name);
        c->transform()->SetParent(parent->transform(), false);
        return c;
    }
    /// A vehicle tagged `tag` standing on the line at (x, z): a 2 m box on its own object or,
    /// with `colliderOnChild`, on an untagged child; a body of `constraints` or none.
    static GameObject* Vehicle(const std::string& tag, float x, float z, int constraints = -1,
                               bool colliderOnChild = false) {
        GameObject* v = GameObject::Create("Vehicle");
        v->tag = tag;
        v->transform()->setPosition({x, 1.5f, z});
        GameObject* shell = colliderOnChild ? Child(v, "Shell") : v;
        shell->AddComponent<BoxCollider>()->size = {2, 2, 2};
        if (constraints >= 0) {
            auto* rb = v->AddComponent<Rigidbody>();
            rb->constraints = constraints;
            rb->useGravity = false;
        }
        return v;
    }
    /// Runs frames until the level state turns LevelFailed (at most `seconds` of real time).
    bool RunUntilFailed(float seconds) {
        for (int i = 0; i < seconds * 60 && tc->State != Gamestate::LevelFailed; ++i)
            Engine::Frame(kFrame);
        return tc->State == Gamestate::LevelFailed;
    }
    static void RunReal(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i)
            Engine::Frame(kFrame);
    }
    static std::string ActiveScene() {
        const Scene* s = SceneManager::GetActiveScene();
        return s ? s->name : std::string();
    }
    bool CrashSoundPlayed() const { return effects->clip.get() == clips[2].get(); }
};

TEST_F(Crashes, VehicleHitsFailTheLevelWithTheCrashCameraAndSetTheVehicleLoose) {
    struct Case {
        const char* what;
        const char* tag;
        int constraints; // the vehicle's body, or -1 for none
        bool crash;
        bool colliderOnChild = false;
    };
    const Case cases[] = {
        {"AI train body without a body of its own", "AIBody", -1, true},
        {"AI train body that has one keeps it", "AIBody", RigidbodyConstraints::None, true},
        {"pinned dummy is released", "DummyAI", RigidbodyConstraints::FreezeAll, true},
        {"dummy without a body", "DummyAI", -1, true},
        {"dummy whose collider sits on a child", "DummyAI", RigidbodyConstraints::FreezeAll, true,
         true},
        {"AI train whose collider sits on a child", "AIBody", RigidbodyConstraints::None, true,
         true},
        {"scenery is left to the physics", "Untagged", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        MakeTrain(0, 12);
        GameObject* v = Vehicle(c.tag, 0.5f, 40, c.constraints, c.colliderOnChild);
        Rigidbody* own = v->GetComponent<Rigidbody>();
        const bool failed = RunUntilFailed(6);
        if (!c.crash) {
            EXPECT_FALSE(failed);
            EXPECT_EQ(v->GetComponent<Rigidbody>(), nullptr);
            EXPECT_FALSE(CrashSoundPlayed());
            EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
            TearDown();
            continue;
        }
        ASSERT_TRUE(failed);
        EXPECT_EQ(tc->failTyepe, FailType::Crashed);
        EXPECT_TRUE(CrashSoundPlayed());
        // The crash camera: 3 m above and 8 m to the train's right of the first contact,
        // looking at it, in slow motion.
        ASSERT_TRUE(contact->got);
        Transform* cam = cm->ActionCam->transform();
        EXPECT_NEAR((cam->position() - (contact->point + Vector3{8, 3, 0})).magnitude(), 0, 1e-3f);
        EXPECT_NEAR(contact->point.z, 39.0f, 0.3f) << "the vehicle's near face";
        EXPECT_TRUE(cm->ActionCam->gameObject()->activeSelf());
        EXPECT_EQ(cam->parent(), nullptr);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
        EXPECT_EQ(Log::CountSinceMark("Hitted Slow Motion Effect"), 1)
            << "the shell and the engine collider touch it: one crash";
        // Set loose: the body it had (constraints released) or a new one, thrown ahead.
        Rigidbody* rb = v->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        if (own) {
            EXPECT_EQ(rb, own);
        }
        EXPECT_EQ(rb->constraints, RigidbodyConstraints::None);
        if (c.colliderOnChild) {
            EXPECT_EQ(v->transform()->GetChild(0)->gameObject()->GetComponent<Rigidbody>(), nullptr)
                << "the vehicle's own body is the one set loose";
        }
        RunReal(0.2f);
        EXPECT_GT(rb->velocity().z, 12.0f);
        TearDown();
    }
}

TEST_F(Crashes, TheFailureSceneFollowsOneSecondOfGameTimeInSlowMotion) {
    MakeTrain(0, 12);
    Vehicle("DummyAI", 0, 40);
    ASSERT_TRUE(RunUntilFailed(6));
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.5f);
    RunReal(1.9f); // 0.95 s of game time
    EXPECT_EQ(ActiveScene(), level) << "still the level";
    EXPECT_FALSE(SceneManager::loadPending());
    RunReal(0.2f);
    EXPECT_EQ(ActiveScene(), "LevelFail") << SceneManager::lastError();
    TrainController* last = TrainController::instance.get();
    EXPECT_EQ(last->failTyepe, FailType::Crashed);
    EXPECT_EQ(last->State, Gamestate::LevelFailed);
}

TEST_F(Crashes, TwoVehiclesInOneStepAndLaterHitsCrashOnce) {
    MakeTrain(0, 12);
    GameObject* left = Vehicle("DummyAI", -0.6f, 40);
    GameObject* right = Vehicle("AIBody", 0.6f, 40);
    GameObject* barricade = GameObject::Create("Barricade");
    barricade->transform()->setPosition({0, 1.5f, 46});
    barricade->AddComponent<BoxCollider>()->size = {3, 2, 0.5f};
    barricade->AddComponent<Barricade>();
    ASSERT_TRUE(RunUntilFailed(6));
    Engine::Frame(kFrame);
    EXPECT_NE(left->GetComponent<Rigidbody>() != nullptr,
              right->GetComponent<Rigidbody>() != nullptr)
        << "only the first contact is a crash";
    // The train runs on in slow motion into the barricade: ignored as well.
    for (int i = 0; i < 100 && front->transform()->position().z < 46; ++i)
        Engine::Frame(kFrame);
    ASSERT_GT(front->transform()->position().z, 46.0f);
    ASSERT_EQ(ActiveScene(), level);
    EXPECT_EQ(barricade->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(Log::CountSinceMark("Hitted Slow Motion Effect"), 1);
    EXPECT_EQ(Log::CountSinceMark("CrashedEngineCollider"), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(Crashes, ABarricadeFailsTheLevelOnlyForTheEngineCollider) {
    for (const char* frontName : {"EngineCollider", "Buffer"}) {
        SCOPED_TRACE(frontName);
        SetUp();
        MakeTrain(0, 12, frontName);
        GameObject* barricade = GameObject::Create("Barricade");
        barricade->transform()->setPosition({0, 1.5f, 40});
        barricade->AddComponent<BoxCollider>()->size = {3, 2, 0.5f};
        barricade->AddComponent<Barricade>();
        const bool failed = RunUntilFailed(6);
        if (std::string_view(frontName) != "EngineCollider") {
            EXPECT_FALSE(failed);
            EXPECT_EQ(barricade->GetComponent<Rigidbody>(), nullptr);
            TearDown();
            continue;
        }
        ASSERT_TRUE(failed);
        EXPECT_EQ(tc->failTyepe, FailType::Crashed);
        EXPECT_EQ(Log::CountSinceMark("CrashedEngineCollider"), 1);
        EXPECT_TRUE(CrashSoundPlayed());
        EXPECT_NE(barricade->GetComponent<Rigidbody>(), nullptr) << "set loose";
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
        RunReal(4.8f); // 0.96 s of game time
        EXPECT_EQ(ActiveScene(), level);
        RunReal(0.4f);
        EXPECT_EQ(ActiveScene(), "LevelFail") << SceneManager::lastError();
        EXPECT_EQ(TrainController::instance->failTyepe, FailType::Crashed);
        TearDown();
    }
}

TEST_F(Crashes, GroundContactStoresTheConditionAndLoadsItsOwnScene) {
    struct Case {
        const char* what;
        bool trigger;
        const char* groundTag;
        bool fails;
    };
    const Case cases[] = {
        {"a falling body lands on the ground", false, "Ground", true},
        {"a falling body lands on something else", false, "Untagged", false},
        {"the ground enters a trigger volume", true, "Ground", true},
        {"something else enters a trigger volume", true, "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Prefs::SetInt("LevelFailCondition", 0);
        GameObject* ground = GameObject::Create("Floor");
        ground->tag = c.groundTag;
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
        GameObject* probe = GameObject::Create("Probe");
        probe->transform()->setPosition({0, 3, 0});
        auto* box = probe->AddComponent<BoxCollider>();
        box->size = {1, 1, 1};
        box->isTrigger = c.trigger;
        auto* rb = probe->AddComponent<Rigidbody>();
        rb->isKinematic = c.trigger; // the volume is moved onto the ground by script
        probe->AddComponent<GroundLevelFail>();
        for (int i = 0; i < 120 && ActiveScene() == level; ++i) {
            if (c.trigger) probe->transform()->setPosition({0, 3 - i * 0.05f, 0});
            Engine::Frame(kFrame);
        }
        EXPECT_EQ(Prefs::GetInt("LevelFailCondition"), c.fails ? 2 : 0);
        EXPECT_EQ(ActiveScene(), c.fails ? "levelFailed" : level) << SceneManager::lastError();
        EXPECT_EQ(Log::CountSinceMark("LevelFail"), c.fails && !c.trigger ? 1 : 0);
        EXPECT_EQ(tc->State, Gamestate::Active) << "the level state is left alone";
        EXPECT_EQ(tc->failTyepe, FailType::TimeOut) << "and so is failTyepe";
        TearDown();
    }
}

TEST_F(Crashes, TheLastSavePointPassedIsWhereATrainRestarts) {
    MakeTrain(0, 15);
    auto volume = [](const std::string& name, float z, float yaw) {
        GameObject* v = GameObject::Create(name);
        v->transform()->setPosition({0, 0, z});
        v->transform()->setEulerAngles({0, yaw, 0});
        auto* box = v->AddComponent<BoxCollider>();
        box->size = {6, 6, 4};
        box->center = {0, 1.5f, 0};
        box->isTrigger = true;
        v->AddComponent<SavePoint>();
        return v;
    };
    GameObject* a = volume("SavePointA", 30, 0);
    GameObject* b = volume("SavePointB", 90, 0);
    // A body that is not the engine collider records nothing.
    GameObject* coach = GameObject::Create("Coach");
    coach->transform()->setPosition({0, 1.5f, 300});
    coach->AddComponent<BoxCollider>()->size = {2, 2, 4};
    auto* crb = coach->AddComponent<Rigidbody>();
    crb->isKinematic = true;
    volume("SavePointC", 300, 0);

    auto runTo = [&](float z) {
        for (int i = 0; i < 60 * 20 && front->transform()->position().z < z; ++i)
            Engine::Frame(kFrame);
    };
    runTo(20);
    EXPECT_FALSE(tc->SavePoint) << "none passed yet";
    runTo(40);
    EXPECT_EQ(tc->SavePoint.get(), a->transform());
    runTo(100);
    EXPECT_EQ(tc->SavePoint.get(), b->transform()) << "the last one passed wins";
    RunReal(0.5f);
    EXPECT_EQ(tc->SavePoint.get(), b->transform());

    // A crash, then a restart from B: a fresh train on the line at B, at full time scale.
    Vehicle("DummyAI", 0, 150);
    ASSERT_TRUE(RunUntilFailed(8));
    GameObject* old = train;
    tc->StartFromSavePoint();
    Engine::Frame(kFrame);
    GameObject* fresh = tc->TrainOnTrack.get();
    ASSERT_NE(fresh, old);
    EXPECT_FALSE(old->activeSelf());
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(tc->State, Gamestate::Active) << "the restarted run can arrive and crash again";
    auto* freshRail = fresh->GetComponent<RailTrain>();
    ASSERT_NE(freshRail, nullptr);
    EXPECT_TRUE(freshRail->onRails());
    EXPECT_NEAR((fresh->transform()->position() - Vector3{0, 0, 90}).magnitude(), 0, 0.05f);
    EXPECT_EQ(tc->SavePoint.get(), b->transform());
    RunReal(3); // the old train's pending failure does not fire while it is put away
    EXPECT_EQ(ActiveScene(), level);
}

} // namespace
