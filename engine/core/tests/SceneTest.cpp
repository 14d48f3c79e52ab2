// Scene loading: the end-of-frame load, notifications, surviving objects, content errors and
// the assets released after a load.
#include "CoreTestTypes.h"

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using coretest::Keeper;
using coretest::Recorder;

namespace {

// Starts each test from a reset engine and the same build list. CoreA comes first, which gives it
// build index 0, and Broken names a file that cannot be loaded, for the failure tests.
class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        coretest::ResetEngine();
        SceneManager::SetBuildList({{"CoreA", "scenes/test/CoreA.scene.json"},
                                    {"CoreB", "scenes/test/CoreB.scene.json"},
                                    {"Broken", "scenes/test/Missing.scene.json"}});
    }
};

/// Requests a scene load from inside Update.
class Loader : public Behaviour {
  public:
    std::string next;
    // The name is cleared with the request, so one assignment to next asks for one load and not
    // for a load on every frame.
    void Update() override {
        if (!next.empty()) SceneManager::LoadScene(next), next.clear();
    }
};

} // namespace

ENGINE_REGISTER_TYPE(Loader, Behaviour) {}

// Loads CoreA, checks what its file put into the objects, then has a component ask for CoreB
// during Update and checks that the swap is complete when the frame returns.
TEST_F(Scenes, LoadRequestedMidFrameHappensAtEndOfFrameWithNotifications) {
    std::vector<std::string> events;
    SceneManager::AddSceneLoadedListener([&](Scene* s) { events.push_back("loaded " + s->name); });
    SceneManager::AddSceneUnloadedListener(
        [&](Scene* s) { events.push_back("unloaded " + s->name); });
    // A load asked for outside a frame waits as well: CoreA becomes the active scene only through
    // the Frame call that follows.
    SceneManager::LoadScene("CoreA");
    Engine::Frame(0.016);
    ASSERT_EQ(SceneManager::GetActiveScene()->name, "CoreA");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);

    // Fields, references, pose, tag, layer and inactive children come from the file.
    GameObject* holder = GameObject::Find("Holder");
    ASSERT_NE(holder, nullptr);
    auto* r = holder->GetComponent<Recorder>();
    EXPECT_EQ(r->label, "holder");
    EXPECT_EQ(r->intValue, 5);
    // Wheel is inactive, so this also shows that a reference in the file can name an inactive
    // object.
    EXPECT_EQ(r->target.get()->name, "Wheel");
    EXPECT_FALSE(r->target->activeSelf());
    EXPECT_EQ(holder->tag, "Ground");
    EXPECT_EQ(holder->layer, 8);
    EXPECT_NEAR(holder->transform()->position().z, 3.0f, 1e-5f);

    auto* loader = GameObject::Create("L")->AddComponent<Loader>();
    loader->next = "CoreB";
    // The Ref turns false once its object is destroyed. The raw holder pointer cannot tell, and
    // must not be used after the next frame.
    Ref<GameObject> oldHolder(holder);
    // Drops the "loaded CoreA" entry of the first load, so that the comparison below sees only the
    // second one.
    events.clear();
    // The request happens during Update; the old scene is still whole for the rest of the frame.
    Engine::Frame(0.016);
    // The order matters to listeners: the old scene is reported as unloaded before the new one is
    // reported as loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded CoreA", "loaded CoreB"}));
    EXPECT_FALSE(oldHolder);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "CoreB");
}

// Both scenes contain a Keeper. The first one moves to the persistent scene, so it is still there
// when CoreB brings its own.
TEST_F(Scenes, SurvivingObjectDestroysTheSecondCopy) {
    SceneManager::LoadScene("CoreA");
    Engine::Frame(0.016);
    Ref<Keeper> first = Keeper::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->scene(), SceneManager::persistentScene());
    // The load happens at the end of the first frame; the objects are counted after one more, when
    // the copy from CoreB must be gone.
    SceneManager::LoadScene("CoreB");
    Engine::Frame(0.016);
    Engine::Frame(0.016);
    EXPECT_TRUE(first) << "the original survives the load";
    EXPECT_EQ(Keeper::instance.get(), first.get());
    EXPECT_EQ(FindObjectsOfType<Keeper>(true).size(), 1u) << "the copy in CoreB destroyed itself";
}

TEST_F(Scenes, PrefabInstanceWithOverridesAndInnerReferences) {
    SceneManager::LoadScene("CoreB");
    Engine::Frame(0.016);
    GameObject* copy = GameObject::Find("Copy1");
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform()->position().x, 5.0f, 1e-5f);
    auto* root = copy->GetComponent<Recorder>();
    GameObject* part = GameObject::Find("Copy1/Part");
    ASSERT_NE(part, nullptr);
    // The reference inside the prefab has to resolve to the Part of this very copy.
    EXPECT_EQ(root->peer.get(), part->GetComponent<Recorder>());
    // 9 is the value overridden for this instance; the prefab spawned below, without overrides,
    // has 1.
    EXPECT_EQ(part->GetComponent<Recorder>()->intValue, 9);

    GameObject* spawned = SceneLoader::InstantiatePrefab("scenes/test/CorePrefab.prefab.json");
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->activeInHierarchy());
    // Part is looked up below the spawned object, because Copy1 in the scene has a child of that
    // name too.
    EXPECT_EQ(spawned->transform()->Find("Part")->gameObject()->GetComponent<Recorder>()->intValue,
              1);
}

// First feeds bad documents to a scratch scene, then fails two loads by name and checks that the
// running scene stays.
TEST_F(Scenes, MalformedContentFailsWithOneMessageAndKeepsTheScene) {
    struct Case {
        const char* text;
        const char* expected; // part of the one-line message
    };
    // The cases run from broken syntax over unknown types, fields and values to references and
    // prefabs that lead nowhere. A nested object is named by its path, so B below A is reported as
    // 'A/B'.
    const Case cases[] = {
        {"{\"objects\": [", "t.json: not valid JSON"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"NoSuchType\"}]}]}",
         "t.json: object 'A': component 'NoSuchType': unknown component type"},
        {"{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"components\": "
         "[{\"type\": \"Recorder\", "
         "\"fields\": {\"nope\": 1}}]}]}]}",
         "t.json: object 'A/B': component 'Recorder': field 'nope': no such settable field"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Recorder\", \"fields\": "
         "{\"intValue\": \"x\"}}]}]}",
         "t.json: object 'A': component 'Recorder': field 'intValue': expected an integer"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Recorder\", \"fields\": "
         "{\"target\": {\"ref\": \"Nobody\"}}}]}]}",
         "field 'target': reference 'Nobody' names no object of this file"},
        {"{\"objects\": [{\"prefab\": \"prefabs/none.prefab.json\"}]}",
         "prefab 'prefabs/none.prefab.json' not found"},
        {"[1, 2]", "expected a JSON object with an array \"objects\""},
    };
    for (const Case& c : cases) {
        Scene scratch;
        std::string error;
        EXPECT_FALSE(SceneLoader::LoadTextInto(scratch, c.text, "t.json", error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        // No half-built objects may remain: in the 'A/B' case neither A nor its child is left in
        // the scene.
        EXPECT_EQ(scratch.rootCount(), 0);
    }

    SceneManager::LoadScene("CoreA");
    Engine::Frame(0.016);
    // The scene is in the build list, so its load is accepted and fails only when the frame tries
    // to carry it out.
    SceneManager::LoadScene("Broken");
    Engine::Frame(0.016);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "CoreA")
        << "a failed load keeps the current scene";
    EXPECT_NE(SceneManager::lastError().find("Missing.scene.json"), std::string::npos);
    // A name outside the build list is reported by LoadScene itself; no frame runs before the
    // error is read.
    SceneManager::LoadScene("NotInBuild");
    EXPECT_NE(SceneManager::lastError().find("not in the build list"), std::string::npos);
}

TEST_F(Scenes, LoadTimingCoversTheLoadAndThenItsFirstFrame) {
    SceneManager::LoadScene("CoreA");
    Engine::Frame(0.016);
    // This is a reference, and the test relies on it: the later checks read the values that
    // further frames and loads write into the same object.
    const SceneLoadTiming& t = SceneManager::lastLoadTiming();
    EXPECT_EQ(t.scene, "CoreA");
    EXPECT_GT(t.load, 0.0);
    // The total is the sum of its four phases, with a small tolerance for rounding.
    EXPECT_NEAR(t.load, t.build + t.unload + t.wake + t.tidy, 1e-6);
    EXPECT_EQ(t.firstFrame, 0.0) << "the first frame has not run yet";
    Engine::Frame(0.016);
    EXPECT_GT(t.firstFrame, 0.0);
    // Copied out, because t.firstFrame itself would show any later change and the comparison would
    // then prove nothing.
    const double first = t.firstFrame;
    Engine::Frame(0.016);
    EXPECT_EQ(t.firstFrame, first) << "only the frame after the load is counted";

    SceneManager::LoadScene("Broken");
    Engine::Frame(0.016);
    EXPECT_EQ(t.scene, "CoreA") << "a failed load leaves the last good load's timings";
}

/// A scene made ahead by PrepareScene is built from that document by its next load, once; a
/// load of another scene, or a document of another content folder, drops it.
TEST_F(Scenes, APreparedDocumentIsUsedByTheNextLoadOfItsSceneOnly) {
    // Static, so that the lambda can reach it without a capture. It is set to 0 separately because
    // a static keeps its value if the test runs again in the same process.
    static int made = 0;
    made = 0;
    // Scenes whose path ends in .made get their document from this function instead of a file. The
    // one object is named after the path and the running count, so "generated.made 5" tells which
    // call built the scene.
    SceneManager::RegisterSceneDocumentSource(".made", [](const std::string& path,
                                                          nlohmann::json& doc, std::string&) {
        ++made;
        doc = {{"objects", nlohmann::json::array({{{"name", path + " " + std::to_string(made)}}})}};
        return true;
    });
    SceneManager::SetBuildList({{"CoreA", "scenes/test/CoreA.scene.json"},
                                {"Made", "generated.made"},
                                {"Other", "other.made"}});
    // Returns the timing by value, so t is a snapshot here and does not change with the next load.
    auto loaded = [](const char* scene) {
        SceneManager::LoadScene(scene);
        Engine::Frame(0.016);
        return SceneManager::lastLoadTiming();
    };

    ASSERT_TRUE(SceneManager::PrepareScene("Made"));
    EXPECT_EQ(made, 1);
    SceneLoadTiming t = loaded("Made");
    EXPECT_EQ(made, 1) << "the load takes the prepared document";
    EXPECT_GT(t.prepared, 0.0);
    EXPECT_TRUE(GameObject::Find("generated.made 1"));
    t = loaded("Made");
    EXPECT_EQ(made, 2) << "a document serves one load";
    EXPECT_EQ(t.prepared, 0.0);

    // The count goes from 2 to 3 for the prepared document, to 4 for Other, and to 5 because Made
    // has to be made again.
    ASSERT_TRUE(SceneManager::PrepareScene("Made"));
    loaded("Other");
    EXPECT_EQ(made, 4) << "another scene's load makes its own document";
    loaded("Made");
    EXPECT_EQ(made, 5) << "and drops the prepared one";
    EXPECT_TRUE(GameObject::Find("generated.made 5"));

    // Preparing makes numbers 6 and 7. The second replaces the first, so loading Made needs number
    // 8.
    ASSERT_TRUE(SceneManager::PrepareScene("Made"));
    ASSERT_TRUE(SceneManager::PrepareScene("Other")) << "one document is kept: the latest";
    loaded("Made");
    EXPECT_EQ(made, 8);

    // A scene read from a JSON file cannot be prepared, and neither can an unknown or empty name.
    // None of these calls reaches the .made source, so the count stays at 8.
    for (const char* notMade : {"CoreA", "NoSuchScene", ""})
        EXPECT_FALSE(SceneManager::PrepareScene(notMade)) << notMade;
    // Number 9 is prepared, then lost to the failed call for CoreA, and the load makes number 10.
    ASSERT_TRUE(SceneManager::PrepareScene("Made"));
    EXPECT_FALSE(SceneManager::PrepareScene("CoreA"));
    loaded("Made");
    EXPECT_EQ(made, 10) << "a failed prepare drops the document before it";
}

namespace {
/// An asset type whose loader counts what it makes.
class TestPicture : public Asset {};
// Counts runs of the loader. A Load answered from the assets already made does not change it,
// which is how the tests tell reuse from a new load.
int gPicturesMade = 0;
/// Makes TestPictures through a loader that counts them; `releasable` as RegisterLoader takes it.
void CountPicturesMade(bool releasable) {
    Assets::RegisterLoader(
        typeid(TestPicture),
        [](const std::string&) {
            ++gPicturesMade;
            return std::make_shared<TestPicture>();
        },
        releasable);
}
} // namespace

ENGINE_REGISTER_TYPE(TestPicture, Asset) {}

// Follows three assets through a scene load: one held by the test, one that nothing holds, and one
// added from code.
TEST_F(Scenes, ASceneLoadDropsReleasableAssetsNothingHoldsAndKeepsTheRest) {
    CountPicturesMade(true);
    gPicturesMade = 0;
    auto held = Assets::Load<TestPicture>("held");
    Assets::Load<TestPicture>("dropped"); // nobody keeps it
    auto added = std::make_shared<TestPicture>();
    added->name = "added";
    Assets::Add(typeid(TestPicture), added); // made in code: cannot be made again
    // Only the address is kept for the comparison. After the reset the test no longer shares
    // ownership, so nothing but Assets keeps the object alive.
    const TestPicture* addedRaw = added.get();
    added.reset();
    // Two, not three: Add stores a finished object and does not run the loader.
    ASSERT_EQ(gPicturesMade, 2);

    SceneManager::LoadScene("CoreA");
    Engine::Frame(0.016);
    EXPECT_EQ(Assets::Load<TestPicture>("held").get(), held.get()) << "still held: kept";
    EXPECT_EQ(Assets::Load<TestPicture>("added").get(), addedRaw) << "added in code: kept";
    EXPECT_EQ(gPicturesMade, 2);
    auto again = Assets::Load<TestPicture>("dropped");
    EXPECT_TRUE(again);
    EXPECT_EQ(gPicturesMade, 3) << "released at the scene load, made again on the next use";
    // A type registered without the flag is never dropped.
    CountPicturesMade(false);
    // Gives up the last outside hold on 'dropped'; otherwise ReleaseUnused would have to keep it.
    again.reset();
    Assets::Load<TestPicture>("other");
    EXPECT_EQ(Assets::ReleaseUnused(), 1) << "'dropped' came from the releasable loader";
    EXPECT_EQ(Assets::ReleaseUnused(), 0) << "'other' came from the plain one";
}

namespace {
/// A component naming a picture asset.
class PictureUser : public Behaviour {
  public:
    Ref<TestPicture> picture;
};
} // namespace

ENGINE_REGISTER_TYPE(PictureUser, Behaviour) {
    type.field("picture", &PictureUser::picture);
}

/// Preparing a scene also makes the assets its objects name (children included), so the load
/// builds its objects from assets already made; a name outside the content folder is not loaded.
TEST_F(Scenes, PreparingASceneMakesTheAssetsItsObjectsName) {
    // The loader is releasable on purpose: the count staying at 2 below also shows that assets
    // made ahead are not released and remade by the load.
    CountPicturesMade(true);
    // Static, so that the document source can read it without a capture and the test can change
    // the document between two prepares.
    static bool withBadName = false;
    SceneManager::RegisterSceneDocumentSource(".pictures", [](const std::string&,
                                                              nlohmann::json& doc, std::string&) {
        // In nlohmann's brace syntax a list of pairs that start with a string becomes an object.
        // The extra braces around the component make it an array of one.
        auto user = [](const char* name, const char* picture) {
            return nlohmann::json{
                {"name", name},
                {"components", {{{"type", "PictureUser"}, {"fields", {{"picture", picture}}}}}}};
        };
        nlohmann::json top = user("Top", "pictures/a");
        top["children"] = {user("Child", "pictures/b")};
        if (withBadName) top["children"].push_back(user("Bad", "../outside"));
        doc = {{"objects", {top}}};
        return true;
    });
    SceneManager::SetBuildList({{"Pictures", "scene.pictures"}});
    gPicturesMade = 0;
    ASSERT_TRUE(SceneManager::PrepareScene("Pictures"));
    EXPECT_EQ(gPicturesMade, 2);
    SceneManager::LoadScene("Pictures");
    Engine::Frame(0.016);
    EXPECT_EQ(gPicturesMade, 2) << "the load found them made";
    GameObject* child = GameObject::Find("Child");
    ASSERT_TRUE(child);
    // The field must hold the same object that Assets hands out for the name, not a second picture
    // with equal content.
    EXPECT_EQ(child->GetComponent<PictureUser>()->picture.get(),
              Assets::Load<TestPicture>("pictures/b").get());

    withBadName = true;
    gPicturesMade = 0;
    // A refused asset name does not make the prepare fail; it is only left out.
    EXPECT_TRUE(SceneManager::PrepareScene("Pictures"));
    EXPECT_EQ(gPicturesMade, 0) << "a and b are still held by the scene; ../outside is refused";
    // The static outlives the test, so it is set back for a repeated run.
    withBadName = false;
}
