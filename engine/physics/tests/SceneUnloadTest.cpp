// Scene files set the physics fields; a scene unload ends its objects' contacts.
#include "PhysicsFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/testing/EngineFixture.h"

#include <filesystem>
#include <fstream>

using namespace phystest;

namespace {

// A line, a trigger volume and a train standing in it, written as a scene file.
const char* kScene = R"({"objects": [
  {"name": "Line", "components": [{"type": "TrackPiece",
      "fields": {"points": [[0, 0, 0], [0, 0, 100], [0, 0, 200]]}}]},
  {"name": "Zone", "position": [0, 1.5, 50],
   "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 10], "isTrigger": true}}]},
  {"name": "Train", "position": [0, 0, 50], "components": [{"type": "RailTrain"}],
   "children": [
     {"name": "EngineCollider", "position": [0, 1.5, 0], "layer": 3,
      "components": [
        {"type": "BoxCollider", "fields": {"size": [2, 2, 4], "center": [0, 0.5, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 5, "drag": 0.5, "maxAngularVelocity": 50,
                                         "constraints": 112, "useGravity": false}}]}]}
]})";

// Its one object has no components, so whatever a ray finds after loading this scene was carried
// over from before.
const char* kEmpty = R"({"objects": [{"name": "Nothing"}]})";

class SceneFiles : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        dir_ = content_.path();
        std::filesystem::create_directories(dir_ / "scenes");
        // Each temporary stream closes at the end of its statement, so the files are complete on
        // disk before StartEngine is given the folder.
        std::ofstream(dir_ / "scenes/Rails.scene.json") << kScene;
        std::ofstream(dir_ / "scenes/Empty.scene.json") << kEmpty;
        std::ofstream(dir_ / "scenes/build.json")
            << R"({"scenes": [{"name": "Rails", "file": "scenes/Rails.scene.json"},
                              {"name": "Empty", "file": "scenes/Empty.scene.json"}]})";
        engine::EngineConfig cfg;
        cfg.contentDir = dir_.string();
        StartEngine(cfg);
    }
    // The frame after the request lets callers use the new scene at once: the test looks up its
    // objects and expects the train on its rails straight after this returns.
    void Load(const char* name) {
        SceneManager::LoadScene(name);
        Engine::Frame(0.02);
    }
    enginetest::TempFolder content_{"physics-scenes"};
    std::filesystem::path dir_;
};

} // namespace

TEST_F(SceneFiles, FieldsComeFromTheFileAndUnloadEndsItsContacts) {
    Load("Rails");
    GameObject* eng = GameObject::Find("Train/EngineCollider");
    ASSERT_NE(eng, nullptr);
    auto* rb = eng->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 5.0f);
    // The file gives the constraints as the plain number 112, that is 16 + 32 + 64, which must
    // equal the named mask.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(eng->GetComponent<BoxCollider>()->center.y, 0.5f);
    auto* train = GameObject::Find("Train")->GetComponent<RailTrain>();
    EXPECT_TRUE(train->onRails());

    // The scene's zone hears the train; a volume kept across loads hears it too, and gets
    // its exit once the train's scene is gone.
    auto* rec = GameObject::Find("Zone")->AddComponent<Recorder>();
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->transform()->setPosition({0, 1.5f, 50});
    // At its default size this box spans y from 1 to 2 and z from 49.5 to 50.5, inside the train's
    // box (y from 1 to 3, z from 48 to 52), so the two overlap without the train moving.
    auto* box = keeper->AddComponent<BoxCollider>();
    box->isTrigger = true;
    auto* kept = keeper->AddComponent<Recorder>();
    DontDestroyOnLoad(keeper);
    Steps(3);
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
    EXPECT_GE(rec->Count("TriggerStay"), 1);
    EXPECT_EQ(kept->Count("TriggerEnter"), 1);
    // From here on eng, rb, train and rec belong to the unloaded scene and must not be used;
    // keeper, box and kept stay valid.
    Load("Empty");
    Steps(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Empty");
    EXPECT_EQ(kept->Count("TriggerExit"), 1);
    // The exit still names the train's collider, although its object went with the scene.
    EXPECT_EQ(kept->entries.back().other, "EngineCollider");
    RaycastHit hit;
    // Only the kept volume is left for a ray to find.
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
    // A leftover zone would be met at z = 45 and a leftover train box at z = 48, both before the
    // keeper's face at z = 49.5.
    EXPECT_EQ(hit.gameObject(), keeper);
    // The keeper is a trigger, so ignoring triggers must leave nothing to hit.
    EXPECT_FALSE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, Mathf::Infinity,
                                  Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
}
