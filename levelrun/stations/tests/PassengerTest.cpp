// Boarding figures and doors through a whole door sequence: walk-in timing, the close button
// 2 s after the doors open, figures finishing their walk after the doors close, the walk out
// at the final station, and the return to the start pose.
#include "StationFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "levelrun/stations/Door.h"
#include "levelrun/stations/Passenger.h"

using namespace stationtest;

namespace {

// Adds a door and one passenger below the fixture's train, so messages broadcast from the train
// reach both. Where() gives a world position, yet the tests compare it with the local points given
// here; that holds only while the train stands unrotated at the origin.
class Passengers : public StationFixture {
  protected:
    GameObject* doorButton = nullptr;
    Animator* doorAnim = nullptr;
    Passenger* passenger = nullptr;
    GameObject* figure = nullptr;
    Animator* figureAnim = nullptr;
    const Vector3 start{3, 0, 0};
    const std::vector<Vector3> inPath{{3, 0, 4}, {1, 0, 4}, {0, 0, 4}};
    const std::vector<Vector3> outPath{{0, 0, -4}, {2, 0, -4}, {5, 0, -4}};

    // The base SetUp has to run first, because it creates the `tc` and `train` used below.
    void SetUp() override {
        StationFixture::SetUp();
        tc->StationsReached = 1; // an intermediate stop of a level without door prompts
        tc->CurLevel = 2;
        doorButton = GameObject::Create("DoorButton");
        doorButton->AddComponent<Image>();
        // Starts hidden, so a later active button proves that the door sequence showed it.
        doorButton->SetActive(false);
        tc->DoorButton = Ref<GameObject>(doorButton);
        // The order matters: the sequence test expects the second sprite once the doors have
        // opened.
        tc->DoorSprites = {"ui/door_open", "ui/door_close"};

        GameObject* door = Child(train, "Door1", {});
        doorAnim = door->AddComponent<Animator>();
        door->AddComponent<Door>();
        passenger = MakePassenger();
        figure = passenger->Child.get();
        figureAnim = figure->GetComponent<Animator>();
    }
    static GameObject* Child(GameObject* parent, const std::string& name, const Vector3& local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->setLocalPosition(local);
        return go;
    }
    // Names each point after the group plus its index, so the third boarding point is
    // "BoardingPath2"; the set-up test uses that name to check the order in which the path was
    // read.
    Transform* Group(const std::string& name, const std::vector<Vector3>& points) {
        GameObject* g = Child(train, name, {});
        for (size_t i = 0; i < points.size(); ++i)
            Child(g, name + std::to_string(i), points[i]);
        return g->transform();
    }
    Passenger* MakePassenger() {
        GameObject* p = Child(train, "Passenger1", start);
        p->transform()->setLocalEulerAngles({0, 90, 0});
        p->SetActive(false); // fields first, as a scene file sets them before the object wakes
        auto* comp = p->AddComponent<Passenger>();
        comp->PathGroup = Ref<Transform>(Group("BoardingPath", inPath));
        comp->outPathGroup = Ref<Transform>(Group("AlightingPath", outPath));
        GameObject* fig = Child(p, "Figure", {});
        fig->AddComponent<Animator>();
        comp->Child = Ref<GameObject>(fig);
        // The passenger wakes here, after both path groups and the figure with its Animator are
        // attached. Anything added later would be missing when it collects its paths and animator.
        p->SetActive(true);
        return comp;
    }
    Vector3 Where() const { return passenger->transform()->position(); }
    static float Dist(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
};

} // namespace

TEST_F(Passengers, SetUpReadsPathsAnimatorAndStartPose) {
    ASSERT_EQ(passenger->Path.size(), 3u);
    ASSERT_EQ(passenger->stepOutPath.size(), 3u);
    EXPECT_EQ(passenger->Path[2]->gameObject()->name, "BoardingPath2") << "child order";
    EXPECT_EQ(passenger->Anim.get(), figureAnim);
    EXPECT_LT(Dist(passenger->initPosition, start), 1e-4f);
    EXPECT_NEAR(passenger->initRotaion.y, 90.0f, 1e-3f);
    EXPECT_TRUE(figure->activeSelf()) << "the first train's passengers wait on the platform";

    // A train placed after the first second (save-point restart) has them on board already.
    tc->GameStarted = true;
    // A second passenger is needed because the one from SetUp woke before GameStarted was set, and
    // the figure's first visibility is decided on waking.
    Passenger* late = MakePassenger();
    EXPECT_FALSE(late->Child->activeSelf());
}

TEST_F(Passengers, DoorSequenceCloseButtonAfterTwoSecondsWalkEndsAfterTheDoorsClose) {
    // The log counts below start from this mark, so messages from SetUp don't add to them.
    Log::Mark();
    tc->DoorButtonAction(); // open: doors open, passengers walk in
    EXPECT_EQ(Log::CountSinceMark("Doooor"), 1);
    EXPECT_EQ(Log::CountSinceMark("Open"), 1);
    EXPECT_TRUE(doorAnim->IsTriggerSet("Open"));
    EXPECT_EQ(figureAnim->GetInteger("CurAnim"), 1);
    EXPECT_TRUE(figureAnim->IsTriggerSet("Transit"));
    EXPECT_FALSE(doorButton->activeSelf());

    Run(0.5f);
    EXPECT_LT(Dist(Where(), start), 1e-3f) << "the walk waits 0.6 s";
    // Run turns seconds into 60 Hz frames: 30 + 84 = 114 frames, or 1.9 s. The checks here and
    // after the next 12 frames (2.1 s) bracket the 2 s delay by 0.1 s on each side.
    Run(1.4f); // 1.9 s
    EXPECT_FALSE(tc->DoorCanbeClosed);
    EXPECT_FALSE(doorButton->activeSelf());
    Run(0.2f); // 2.1 s
    EXPECT_TRUE(tc->DoorCanbeClosed);
    EXPECT_TRUE(doorButton->activeSelf());
    EXPECT_EQ(doorButton->GetComponent<Image>()->sprite, "ui/door_close");
    EXPECT_GT(Dist(Where(), start), 0.1f) << "walking";

    tc->DoorButtonAction(); // close, long before the walk has ended
    EXPECT_TRUE(doorAnim->IsTriggerSet("Close"));
    EXPECT_FALSE(doorButton->activeSelf());
    EXPECT_FALSE(tc->DoorCanbeClosed);
    // 504 more frames make 630, or 10.5 s, just short of the walk's end at 0.6 + 10 = 10.6 s.
    // Closing the doors at 2.1 s must neither stop the walk nor hide the figure early.
    Run(8.4f); // 10.5 s
    EXPECT_TRUE(figure->activeSelf()) << "still walking";
    Run(0.2f); // 10.7 s: 0.6 s pause + 10 s walk
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_LT(Dist(Where(), inPath.back()), 1e-2f);
}

TEST_F(Passengers, StepOutAppearsAtTheAlightingPathWaitsThenWalksTwelveSeconds) {
    passenger->StepoutDelay = 2;
    // With the figure hidden first, finding it active after StepOut shows that the message itself
    // brought it back.
    passenger->HideChild(); // on board
    train->BroadcastMessage("StepOut");
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_EQ(figureAnim->GetInteger("CurAnim"), 1);
    EXPECT_LT(Dist(Where(), outPath.front()), 1e-4f);
    Run(1.9f);
    EXPECT_LT(Dist(Where(), outPath.front()), 1e-3f) << "waits StepoutDelay";
    // 1.9 + 6.0 = 7.9 s, which is 5.9 s into the walk once the 2 s delay is taken off, so the
    // passenger must be well clear of the first point.
    Run(6.0f);
    EXPECT_GT(Dist(Where(), outPath.front()), 0.5f);
    Run(5.9f); // 13.8 s
    EXPECT_TRUE(figure->activeSelf());
    Run(0.4f); // 14.2 s: 2 s + 12 s
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_LT(Dist(Where(), outPath.back()), 1e-2f);
}

TEST_F(Passengers, RepositionRestoresTheStartPoseAndEndsAWalk) {
    // Starts the walk by message alone, without the door sequence. After 5 s the passenger is 4.4
    // s into its 10 s walk, so the reset interrupts real movement.
    train->BroadcastMessage("StepIn");
    Run(5.0f);
    ASSERT_GT(Dist(Where(), start), 0.5f);
    train->BroadcastMessage("Reposition");
    EXPECT_EQ(figureAnim->GetInteger("CurAnim"), 0);
    EXPECT_TRUE(figureAnim->IsTriggerSet("Transit"));
    EXPECT_LT(Dist(passenger->transform()->localPosition(), start), 1e-4f);
    EXPECT_NEAR(passenger->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    // 5 + 7 = 12 s since StepIn, while the old walk would have ended at 10.6 s, hiding the figure
    // at the last boarding point. A visible figure at the start shows that the walk was ended and
    // not merely moved back.
    Run(7.0f); // past the end of the old walk
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_LT(Dist(passenger->transform()->localPosition(), start), 1e-4f);
}
