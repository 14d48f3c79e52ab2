// AI trains and road traffic: the volumes' decisions by collider name, the movers' speeds and
// axes, the wheels' torque drive, the path cars' release and restart, the pedestrians.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RailTrain.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackPiece.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "levelrun/trackrules/Signal.h"
#include "world/AICarTrigger.h"
#include "world/AIUsingMoveTo.h"
#include "world/ActivateAiTrain.h"
#include "world/AiTrainMove.h"
#include "world/AiTrainTrigger.h"
#include "world/Civilian.h"
#include "world/DummyAICar.h"
#include "world/DummyAITrainMove.h"
#include "world/DummyTrainDestroyer.h"
#include "world/MoAiTrain2.h"
#include "world/MoveAiTrain.h"
#include "world/OffseMover.h"
#include "world/Patrol.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

void RunFor(double seconds, double dt = 1.0 / 60.0) {
    const int n = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i)
        Engine::Frame(dt);
}

/// An inactive object, so that components can be set up before their creation hook.
GameObject* Make(const std::string& name, const Vector3& at = {}) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->transform()->setPosition(at);
    return go;
}

/// A trigger-side collider on an object of the given name, as a volume sees it enter.
BoxCollider* Visitor(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    return go->AddComponent<BoxCollider>();
}

class Traffic : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Prefs::DeleteAll();
        Time::setTimeScale(1);
    }
};

/// The scene of one AI train volume: a hidden AI train with one frozen wheel, a second train,
/// a signal with its lamps, and two extra track pieces.
struct AiScene {
    GameObject* train = Make("AITrain");
    Ref<AiTrainMove> wheel; // held: it stays readable after its train is destroyed
    GameObject* second = Make("AITrain2");
    AiTrainMove* secondWheel = nullptr;
    GameObject* signal = Make("Signal");
    GameObject* red = Make("Red");
    GameObject* green = Make("Green");
    GameObject* trackOn = Make("TrackOn");
    GameObject* trackOff = Make("TrackOff");
    BoxCollider* onCollider = nullptr;
    BoxCollider* offCollider = nullptr;
    AiTrainTrigger* volume = nullptr;

    explicit AiScene(TriggerType type) {
        for (GameObject* t : {train, second}) {
            GameObject* w = GameObject::Create("Wheel");
            w->transform()->SetParent(t->transform());
            w->AddComponent<Rigidbody>()->useGravity = false;
            w->AddComponent<SphereCollider>();
            auto* m = w->AddComponent<AiTrainMove>();
            if (t == train)
                wheel = Ref<AiTrainMove>(m);
            else
                secondWheel = m;
        }
        train->SetActive(true);
        second->SetActive(true);
        red->transform()->SetParent(signal->transform());
        green->transform()->SetParent(signal->transform());
        red->SetActive(true);
        auto* s = signal->AddComponent<Signal>();
        s->RedLight = Ref<GameObject>(red);
        s->GreenLight = Ref<GameObject>(green);
        signal->SetActive(true);
        onCollider = trackOn->AddComponent<BoxCollider>();
        onCollider->setEnabled(false);
        GameObject* child = GameObject::Create("Rail");
        child->transform()->SetParent(trackOff->transform());
        offCollider = child->AddComponent<BoxCollider>();
        trackOn->SetActive(true);
        trackOff->SetActive(true);
        GameObject* v = Make("Volume");
        v->AddComponent<BoxCollider>()->isTrigger = true;
        volume = v->AddComponent<AiTrainTrigger>();
        volume->type = type;
        volume->Train = Ref<GameObject>(train);
        volume->Signal = Ref<GameObject>(signal);
        volume->SecAITrain = Ref<GameObject>(second);
        volume->ExtraTracks = {Ref<GameObject>(trackOn), Ref<GameObject>(trackOff)};
        v->SetActive(true);
        Engine::Frame(1.0 / 60);
        // Created active (the wheels take their bodies), then hidden as the level start does.
        train->SetActive(false);
    }
};

} // namespace

TEST_F(Traffic, AiTrainVolumesActOnlyOnTheirOwnCollider) {
    struct Case {
        TriggerType type;
        const char* collider;
        bool started, red, destroyed, crossed;
    };
    const Case cases[] = {
        {TriggerType::Activator, "EngineCollider", true, true, false, false},
        {TriggerType::Activator, "AIFront", false, false, false, false},
        {TriggerType::Activator, "AIBack", false, false, false, false},
        {TriggerType::Destroyer, "EngineCollider", false, false, false, false},
        {TriggerType::Destroyer, "AIFront", false, false, true, false},
        {TriggerType::CrossTrigger, "EngineCollider", false, false, false, false},
        {TriggerType::CrossTrigger, "AIBack", false, false, false, true},
        {TriggerType::CrossTrigger, "AIFront", false, false, false, false},
        {TriggerType::Destroyer, "Coach", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.collider) + " at type " + std::to_string(int(c.type)));
        AiScene s(c.type);
        ASSERT_TRUE(s.wheel->rb);
        ASSERT_EQ(s.wheel->rb->constraints, RigidbodyConstraints::FreezeAll);
        Log::Mark();
        s.volume->OnTriggerEnter(*Visitor(c.collider));
        Engine::Frame(1.0 / 60);
        EXPECT_EQ(s.train->activeSelf(), c.started);
        EXPECT_EQ(s.wheel->CanMove, c.started);
        if (!c.destroyed) // a destroyed object's references are released
            EXPECT_EQ(s.wheel->rb->constraints,
                      c.started ? RigidbodyConstraints::None : RigidbodyConstraints::FreezeAll);
        EXPECT_EQ(s.red->activeSelf(), c.red);
        EXPECT_EQ(!s.train->alive(), c.destroyed);
        EXPECT_EQ(Log::CountSinceMark("Crossed"), c.crossed ? 1 : 0);
        EXPECT_EQ(s.green->activeSelf(), c.crossed);
        EXPECT_EQ(s.secondWheel->CanMove, c.crossed);
        EXPECT_EQ(s.onCollider->enabled(), c.crossed);
        EXPECT_EQ(s.offCollider->enabled(), !c.crossed);
        Engine::Shutdown();
        SetUp();
    }
}

TEST_F(Traffic, AiTrainVolumeRepeatsAndSkipsWhatIsMissing) {
    AiScene s(TriggerType::Activator);
    BoxCollider* engineCollider = Visitor("EngineCollider");
    s.volume->OnTriggerEnter(*engineCollider);
    // The train is stopped again (a restart from a save point) and passes the volume again.
    s.wheel->CanMove = false;
    s.signal->SendMessage("Go");
    ASSERT_FALSE(s.red->activeSelf());
    s.volume->OnTriggerEnter(*engineCollider);
    EXPECT_TRUE(s.wheel->CanMove);
    EXPECT_TRUE(s.red->activeSelf());

    // An inactive signal is told nothing; an empty signal or second train is skipped.
    AiScene c(TriggerType::CrossTrigger);
    c.signal->SetActive(false);
    c.volume->ExtraTracks.pop_back(); // one entry: no colliders switched
    c.volume->OnTriggerEnter(*Visitor("AIBack"));
    EXPECT_FALSE(c.green->activeSelf());
    EXPECT_TRUE(c.secondWheel->CanMove);
    EXPECT_FALSE(c.onCollider->enabled());
    EXPECT_TRUE(c.offCollider->enabled());
    c.volume->Signal = nullptr;
    c.volume->SecAITrain = nullptr;
    c.volume->Train = nullptr;
    c.volume->OnTriggerEnter(*Visitor("AIBack"));
    c.volume->type = TriggerType::Activator;
    c.volume->OnTriggerEnter(*Visitor("EngineCollider"));
    c.volume->type = TriggerType::Destroyer;
    c.volume->OnTriggerEnter(*Visitor("AIFront"));
    Engine::Frame(1.0 / 60);
}

TEST_F(Traffic, WheelTorqueIsAddedPerRenderedFrameUpToTheCap) {
    GameObject* line = GameObject::Create("Line");
    line->AddComponent<TrackPiece>()->points = {{0, 0, 0}, {0, 0, 2000}};
    // One AI train on the rails with one driven wheel (radius 0.5 m): the same half second at
    // 60 and at 120 frames per second gives about twice the speed at 120, and a large torque
    // runs into the wheel's cap of 100 rad/s, 50 m/s at the rail.
    auto drive = [](double dt, double seconds, int torque) {
        GameObject* root = GameObject::Create("AITrain");
        root->SetActive(false);
        root->transform()->setPosition({0, 0, 20});
        auto* train = root->AddComponent<RailTrain>();
        GameObject* w = GameObject::Create("Wheel");
        w->transform()->SetParent(root->transform(), false);
        w->transform()->setLocalPosition({0, 0.5f, 0});
        w->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = w->AddComponent<Rigidbody>();
        rb->angularDrag = 0;
        auto* m = w->AddComponent<AiTrainMove>();
        m->SpeedOfTrain = torque;
        root->SetActive(true);
        RunFor(0.5, dt);
        EXPECT_EQ(rb->maxAngularVelocity, 100.0f);
        EXPECT_NEAR(train->speed(), 0, 1e-6) << "frozen until StartTrain";
        root->BroadcastMessage("StartTrain");
        EXPECT_EQ(rb->constraints, RigidbodyConstraints::None);
        RunFor(seconds, dt);
        const float v = train->speed();
        Destroy(root);
        Engine::Frame(dt);
        return v;
    };
    const float at60 = drive(1.0 / 60, 0.5, 1);
    const float at120 = drive(1.0 / 120, 0.5, 1);
    ASSERT_GT(at60, 0.1f);
    EXPECT_NEAR(at120 / at60, 2.0f, 0.2f);
    EXPECT_NEAR(drive(1.0 / 60, 1.0, 1000), 50.0f, 0.01f);
}

TEST_F(Traffic, DummyTrainsMoveByTranslation) {
    // World axes: every set flag moves along its axis in the same frame, at Speed per second
    // but never more than 2.5 units in one frame.
    struct Case {
        bool xPlus, xMinus, zPlus, zMinus;
        float speed;
        Vector3 after1s;
    };
    const Case cases[] = {
        {true, false, false, false, 6, {6, 0, 0}},
        {false, false, false, true, 6, {0, 0, -6}},
        {false, true, true, false, 3, {-3, 0, 3}},
        {true, false, false, false, 600, {150, 0, 0}}, // 2.5 a frame at 60 frames per second
        {true, true, false, false, 4, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = Make("Dummy");
        auto* m = go->AddComponent<MoveAiTrain>();
        m->MovingXPlus = c.xPlus;
        m->MovingXMinus = c.xMinus;
        m->MovingZPlus = c.zPlus;
        m->MovingZMinus = c.zMinus;
        m->Speed = c.speed;
        Prefs::SetInt("CanMoveAiTrain", 5);
        go->SetActive(true);
        RunFor(1.0);
        EXPECT_EQ(Prefs::GetInt("CanMoveAiTrain", -1), 0);
        const Vector3 p = go->transform()->position();
        EXPECT_LT((p - c.after1s).magnitude(), 0.2f * (1 + c.speed / 10)) << p.x << "," << p.z;
        Destroy(go);
    }
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 10));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 10));

    // A stored CanMoveAiTrain other than 0 holds every such train.
    GameObject* held = Make("Held");
    auto* m = held->AddComponent<MoveAiTrain>();
    m->MovingZPlus = true;
    m->Speed = 10;
    held->SetActive(true);
    Engine::Frame(1.0 / 60);
    Prefs::SetInt("CanMoveAiTrain", 1);
    const Vector3 stopped = held->transform()->position();
    RunFor(0.5);
    EXPECT_EQ(held->transform()->position(), stopped);

    // Own axis: backwards along the object's z, only once started.
    GameObject* d = Make("Own");
    d->transform()->setEulerAngles({0, 90, 0}); // its forward is +x
    auto* own = d->AddComponent<DummyAITrainMove>();
    EXPECT_EQ(own->Speed, 1.0f);
    own->Speed = 4;
    d->SetActive(true);
    RunFor(0.5);
    EXPECT_EQ(d->transform()->position(), Vector3(0, 0, 0));
    d->BroadcastMessage("StartTrain");
    RunFor(1.0);
    EXPECT_NEAR(d->transform()->position().x, -4, 0.1);
    EXPECT_NEAR(d->transform()->position().z, 0, 0.01);
}

TEST_F(Traffic, HiddenTrainsAndTheDummyRemovalVolume) {
    GameObject* a = GameObject::Create("TrainA");
    GameObject* b = GameObject::Create("TrainB");
    GameObject* hider = Make("Hider");
    hider->AddComponent<ActivateAiTrain>()->Train = Ref<GameObject>(a);
    hider->AddComponent<MoAiTrain2>()->ThisTrainObj = Ref<GameObject>(b);
    hider->AddComponent<ActivateAiTrain>(); // empty: nothing to hide
    hider->SetActive(true);
    Engine::Frame(1.0 / 60);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    // Held through a Ref: once the engine has destroyed the dummy, nothing else keeps its
    // memory (the removal volume's own reference is released with it).
    Ref<GameObject> dummy(GameObject::Create("Dummy"));
    auto* destroyer = dummy->AddComponent<DummyTrainDestroyer>();
    destroyer->Train = dummy;
    destroyer->OnTriggerEnter(*Visitor("EngineCollider"));
    destroyer->OnTriggerEnter(*Visitor("AIFront"));
    Engine::Frame(1.0 / 60);
    ASSERT_TRUE(dummy.alive());
    destroyer->OnTriggerEnter(*Visitor("DummyDestroyer"));
    Engine::Frame(1.0 / 60);
    EXPECT_FALSE(dummy.alive());
}

TEST_F(Traffic, CarsWaitAtTheirFirstPointUntilReleasedAndRestartWhenReleasedAgain) {
    GameObject* path = GameObject::Create("CarPath");
    const Vector3 points[] = {{10, 0, 0}, {10, 0, 20}, {30, 0, 40}};
    for (const Vector3& p : points) {
        GameObject* pt = GameObject::Create("P");
        pt->transform()->SetParent(path->transform());
        pt->transform()->setPosition(p);
    }
    GameObject* car = Make("Car", {0, 0, -50});
    auto* c = car->AddComponent<DummyAICar>();
    c->PathGroup = Ref<Transform>(path->transform());
    c->time = 2;
    car->SetActive(true);
    RunFor(1.0);
    ASSERT_EQ(c->waypoints.size(), 3u);
    EXPECT_EQ(car->transform()->position(), points[0]);

    GameObject* lamp = Make("Lamp"); // no DummyAICar: only switched on
    GameObject* volume = GameObject::Create("CarVolume");
    auto* trig = volume->AddComponent<AICarTrigger>();
    trig->Cars = {Ref<GameObject>(car), Ref<GameObject>(lamp), nullptr};
    trig->OnTriggerEnter(*Visitor("AIFront"));
    RunFor(0.5);
    EXPECT_EQ(car->transform()->position(), points[0]);
    EXPECT_FALSE(lamp->activeSelf());

    trig->OnTriggerEnter(*Visitor("EngineCollider"));
    EXPECT_TRUE(lamp->activeSelf());
    RunFor(1.0);
    const Vector3 mid = car->transform()->position();
    EXPECT_GT(mid.z, 5);
    EXPECT_LT(mid.z, 35);
    EXPECT_GT(car->transform()->forward().z, 0.3f) << "faces along the path";
    trig->OnTriggerEnter(*Visitor("EngineCollider")); // again: back to the first point
    Engine::Frame(1.0 / 60);
    EXPECT_LT((car->transform()->position() - points[0]).magnitude(), 0.5f);
    EXPECT_EQ(Tween::Count(car), 1);
    RunFor(2.5);
    EXPECT_LT((car->transform()->position() - points[2]).magnitude(), 0.01f) << "stops at the end";

    // Auto with a ping-pong loop: comes back towards the first point after one run.
    GameObject* looper = Make("Looper");
    auto* l = looper->AddComponent<DummyAICar>();
    l->PathGroup = Ref<Transform>(path->transform());
    l->time = 1;
    l->Auto = true;
    l->looptype = LoopType::PingPong;
    looper->SetActive(true);
    RunFor(1.5);
    EXPECT_LT(looper->transform()->position().z, 35);
    EXPECT_GT(looper->transform()->position().z, 5);
    RunFor(0.5);
    EXPECT_LT((looper->transform()->position() - points[0]).magnitude(), 2.0f);

    // A car with no path says so and stays put.
    GameObject* lost = Make("Lost", {1, 2, 3});
    lost->AddComponent<DummyAICar>()->Auto = true;
    Log::Mark();
    lost->SetActive(true);
    RunFor(0.2);
    EXPECT_EQ(Log::CountSinceMark("Lost: DummyAICar has no path points"), 1);
    EXPECT_EQ(lost->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(Traffic, PedestriansWalkTurnThreeUnitsShortAndPose) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->setPosition({0, 0, 0});
    b->transform()->setPosition({0, 0, 10});
    GameObject* walker = Make("Walker");
    auto* anim = walker->AddComponent<Animator>();
    auto* p = walker->AddComponent<Patrol>();
    p->Pos1 = Ref<Transform>(a->transform());
    p->Pos2 = Ref<Transform>(b->transform());
    p->Speed = 2;
    p->splDelay = 4;
    walker->SetActive(true);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(p->Target, Vector3(0, 0, 10));
    RunFor(0.4);
    EXPECT_EQ(anim->GetInteger("CurAnim"), 0);
    RunFor(0.2);
    EXPECT_EQ(anim->GetInteger("CurAnim"), 4);
    EXPECT_TRUE(anim->IsTriggerSet("Transit"));
    EXPECT_GT(walker->transform()->forward().z, 0.99f);
    // Walks to 7 (3 short of B), turns, walks to 3 (3 short of A), turns again.
    float maxZ = 0, minZAfter = 100;
    for (int i = 0; i < 60 * 8; ++i) {
        Engine::Frame(1.0 / 60);
        const float z = walker->transform()->position().z;
        maxZ = std::max(maxZ, z);
        if (maxZ > 6.9f) minZAfter = std::min(minZAfter, z);
    }
    EXPECT_NEAR(maxZ, 7.0f, 0.05f);
    EXPECT_NEAR(minZAfter, 3.0f, 0.05f);

    // Standing: the pose is chosen when it starts.
    GameObject* stander = Make("Stander");
    auto* standAnim = stander->AddComponent<Animator>();
    stander->AddComponent<Civilian>()->initAnim = 3;
    stander->SetActive(true);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(standAnim->GetInteger("CurAnim"), 3);
    EXPECT_TRUE(stander->GetComponent<Civilian>()->Anim);

    // Heading for a target at constant speed, stopping on it.
    GameObject* target = GameObject::Create("Goal");
    target->transform()->setPosition({0, 0, 30});
    GameObject* mover = Make("Mover");
    auto* mv = mover->AddComponent<AIUsingMoveTo>();
    EXPECT_EQ(mv->speed, 20.0f);
    mv->Target = Ref<Transform>(target->transform());
    mover->SetActive(true);
    RunFor(1.0);
    EXPECT_NEAR(mover->transform()->position().z, 20, 0.5);
    RunFor(1.0);
    EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 30));
}

TEST_F(Traffic, ScrollingTextureMovesHalfAWidthPerSecondBackwards) {
    GameObject* go = Make("River");
    auto* r = go->AddComponent<MeshRenderer>();
    auto* o = go->AddComponent<OffseMover>();
    go->SetActive(true);
    const float t0 = Time::time();
    RunFor(2.0);
    const Vector2 off = r->material()->mainTextureOffset;
    EXPECT_NEAR(off.x, -0.5f * Time::time(), 1e-3);
    EXPECT_NEAR(off.x, -0.5f * (t0 + 2.0f), 0.05);
    EXPECT_EQ(off.y, 0.0f);
    EXPECT_TRUE(o->rend);
}
