// The route builder: the centre line it lays out, the messages of malformed routes, and the
// twenty level routes of the content.
#include "levelrun/LevelBuilder.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RailTrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "levelrun/ObjectivesTable.h"
#include "levelrun/TrainController.h"
#include "levelrun/trackrules/CheckCollisions.h"
#include "levelrun/trackrules/EngineCollision.h"
#include "levelrun/trackrules/HornZone.h"
#include "levelrun/trackrules/Signal.h"
#include "levelrun/trackrules/SpeedZone.h"
#include "levelrun/trackrules/TrainWayProgress.h"

#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {
// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// failed build the caller therefore goes on with whatever the line holds, and the builder's
// message is in the test output.
LevelBuilder::Line LineOf(const std::string& route) {
    LevelBuilder::Line line;
    std::string error;
    EXPECT_TRUE(LevelBuilder::BuildLine(route, "test.route.json", line, error)) << error;
    return line;
}
} // namespace

TEST(LevelBuilder, LaysOutStraightsCurvesAndGradients) {
    // 100 m north, a quarter circle of radius 100 to the right, then 50 m east rising 2 %.
    const auto line = LineOf(R"({"track":[{"straight":100},{"curve":{"radius":100,"angle":90}},
                                          {"straight":50,"grade":0.02}]})");
    // A quarter of the circumference is 100 * pi / 2, about 157.08 m, which makes the whole line
    // about 307.08 m long.
    const float quarter = 100.0f * 3.14159265f / 2.0f;
    EXPECT_NEAR(line.length(), 100 + quarter + 50, 1e-3);

    // The joint between the straight and the curve. The heading is still 0, which is along +z;
    // headings grow clockwise seen from above, so the right-hand curve ends at +90.
    const auto a = line.At(100);
    EXPECT_NEAR(a.position.z, 100, 1e-3);
    EXPECT_NEAR(a.heading, 0, 1e-3);

    // The arc closes on its true end point (100 right, 100 further on) facing east.
    const auto b = line.At(100 + quarter);
    EXPECT_NEAR(b.position.x, 100, 0.05);
    EXPECT_NEAR(b.position.z, 200, 0.05);
    EXPECT_NEAR(b.heading, 90, 1e-3);
    // Facing east, forward is +x and the right-hand side is south, -z. A mirrored right vector
    // would put everything placed beside the track on the wrong side.
    EXPECT_NEAR(b.forward().x, 1, 1e-4);
    EXPECT_NEAR(b.right().z, -1, 1e-4);

    const auto c = line.At(line.length());
    // The 50 m are measured along the slope, not on the map, so the rise is 50 times the sine of
    // the slope: 50 * 0.02 / sqrt(1.0004), about 0.9998 m instead of 1 m.
    EXPECT_NEAR(c.position.y, 50 * 0.02f / std::sqrt(1 + 0.0004f), 1e-3);
    EXPECT_NEAR(c.grade, 0.02f, 1e-6);
    // Distances beyond the line clamp to its ends.
    EXPECT_NEAR(line.At(-5).position.z, 0, 1e-6);
    EXPECT_NEAR(line.At(1e6).position.x, c.position.x, 1e-6);
}

TEST(LevelBuilder, MalformedRoutesNameTheEntryAndTheFix) {
    // This test has no fixture to start an engine with a content directory, so the path is set
    // directly.
    engine::Paths::setContent(TRAINSIM_TEST_SOURCE_DIR "/content");
    // The message is a part of the expected error, matched anywhere in it. The feature cases use
    // 300 m of track because 100 m is refused as too short for the trains, and that error must not
    // take the place of the one under test. In the last case the crossing at 40 m puts its
    // approach trigger at 40 - 60 = -20 m, before the line begins.
    struct Case {
        const char* route;
        const char* message;
    } cases[] = {
        {"{", "test.route.json: not valid JSON"},
        {R"({"track":[]})", "test.route.json: track: expected a non-empty array"},
        {R"({"track":[{"straight":"far"}]})", "track[0]: field 'straight': expected a number"},
        {R"({"track":[{"straight":10},{"bend":5}]})", "track[1]: a piece needs 'straight'"},
        {R"({"track":[{"curve":{"radius":20,"angle":10}}]})", "radius' must be at least 50 m"},
        {R"({"track":[{"straight":10,"grade":0.5}]})", "keep it within -0.1..0.1"},
        {R"({"track":[{"straight":300}],"features":[{"type":"station","at":500}]})",
         "features[0] (station): field 'at' (500.000000 m) is off the line"},
        {R"({"track":[{"straight":300}],"features":[{"type":"volcano","at":5}]})",
         "features[0]: unknown feature type 'volcano' (known: "},
        {R"({"track":[{"straight":300}],"features":[{"type":"scenery"}]})",
         "field 'model': expected a model asset name"},
        {R"({"track":[{"straight":300}],"train":{"at":40}})",
         "train: field 'at' (40.000000 m) leaves the end of Train1 before the start of the line; "
         "set it to at least"},
        {R"({"track":[{"straight":100}]})", "train: the trains need"},
        {R"({"track":[{"straight":300}],"features":[{"type":"scenery","model":"models/tree","name":7}]})",
         "a value has the wrong type"},
        {R"({"track":[{"straight":300}],"features":[{"type":"speedZone","at":200,"limit":0}]})",
         "features[0] (speedZone): field 'limit' must be a whole speed from 5 to 400"},
        {R"({"track":[{"straight":300}],"features":[{"type":"speedZone","at":200,"limit":"60"}]})",
         "field 'limit': expected a number"},
        {R"({"track":[{"straight":300}],"features":[{"type":"crossing","at":200,"approach":5}]})",
         "field 'approach' must be 20 to 300 m"},
        {R"({"track":[{"straight":300}],"features":[{"type":"crossing","at":40}]})",
         "the approach trigger 60.000000 m before 'at' is off the start of the line"},
    };
    for (const Case& c : cases) {
        std::string scene, error;
        EXPECT_FALSE(LevelBuilder::Build(c.route, "test.route.json", scene, error)) << c.route;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.route << "\n  gave: " << error;
        // A failed build must leave the output text empty, so a caller cannot load part of a scene
        // by mistake.
        EXPECT_TRUE(scene.empty());
    }
}

// Scene loads take the built document; tools and tests the text. Both must be the same scene.
class LevelDocuments : public enginetest::EngineFixture {
  protected:
    // Starts the engine on the project's real content instead of calling the base SetUp, because
    // the levels name models and prefabs that have to be found there.
    void SetUp() override {
        engine::EngineConfig cfg;
        cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
        StartEngine(cfg);
    }
};

TEST_F(LevelDocuments, TheSceneDocumentIsTheSceneTextOfEveryLevel) {
    for (int n = 1; n <= 20; ++n) {
        const std::string rel = "levels/Level" + std::to_string(n) + ".route.json";
        SCOPED_TRACE(rel);
        std::string text, error;
        nlohmann::json doc;
        ASSERT_TRUE(LevelBuilder::BuildFile(rel, text, error)) << error;
        ASSERT_TRUE(LevelBuilder::BuildFileDocument(rel, doc, error)) << error;
        // The text is parsed again before comparing, so layout and key order do not matter, but a
        // value that changed on its way through the text would show.
        EXPECT_EQ(doc, nlohmann::json::parse(text));
    }
    // Here "track" is a number where an array is expected, so the build fails early. The document
    // must stay null and the error must name the file that was passed in.
    nlohmann::json doc;
    std::string error;
    EXPECT_FALSE(LevelBuilder::BuildDocument("{\"track\": 5}", "bad.route.json", doc, error));
    EXPECT_TRUE(doc.is_null()) << "a failed build leaves no half-built scene";
    EXPECT_NE(error.find("bad.route.json"), std::string::npos);
}

// A level the loading screen prepared (its document made, the models it names loaded, its
// prefab files parsed, all ahead) is the same scene as one loaded directly: objects, whether
// active, where, their components and models.
TEST_F(LevelDocuments, APreparedLevelIsTheSceneOfADirectLoad) {
    // Writes one line per scene object, inactive ones included, in visiting order: name, on or
    // off, world position to the millimetre, then the component types. Comparing two such lists
    // catches missing, extra, moved and reordered objects alike.
    auto snapshot = [] {
        std::vector<std::string> lines;
        engine::ForEachSceneObject(true, [&](engine::GameObject* g) {
            const engine::Vector3 p = g->transform()->position();
            char at[96];
            std::snprintf(at, sizeof at, " %.3f %.3f %.3f", p.x, p.y, p.z);
            std::string line = g->name + (g->activeSelf() ? " on" : " off") + at;
            for (const auto& c : g->components()) {
                const engine::TypeInfo* t = engine::TypeRegistry::TypeOf(c.get());
                line += std::string(" ") + (t ? t->name : "?");
                // A renderer also gets its mesh name, or "none". With the type alone, a model that
                // failed to load would go unnoticed.
                if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get()))
                    line += ":" + (r->mesh ? r->mesh->name : std::string("none"));
            }
            lines.push_back(std::move(line));
            // Returning true keeps the visit going to the next object.
            return true;
        });
        return lines;
    };
    for (const std::string level : {"Level2", "Level19"}) {
        SCOPED_TRACE(level);
        engine::SceneManager::LoadScene(level);
        // The load is carried out by the next frame, not by the LoadScene call itself, so the
        // timing and the scene are read after this.
        engine::Engine::Frame(1.0 / 60);
        ASSERT_EQ(engine::SceneManager::lastLoadTiming().scene, level)
            << engine::SceneManager::lastError();
        // No preparation time means that this load did all its work directly, which makes its
        // snapshot the reference for the prepared one.
        EXPECT_EQ(engine::SceneManager::lastLoadTiming().prepared, 0.0);
        const std::vector<std::string> direct = snapshot();
        // Guards against a false pass: two nearly empty scenes would also compare equal.
        ASSERT_GT(direct.size(), 100u);
        ASSERT_TRUE(engine::SceneManager::PrepareScene(level));
        // The same level is loaded again over itself. The preparation time checked below has to be
        // above zero, or the second snapshot would just repeat a direct load.
        engine::SceneManager::LoadScene(level);
        engine::Engine::Frame(1.0 / 60);
        EXPECT_GT(engine::SceneManager::lastLoadTiming().prepared, 0.0);
        // Compared inside EXPECT_TRUE, so a mismatch prints a short failure and not two lists of
        // more than a hundred lines each.
        EXPECT_TRUE(snapshot() == direct);
    }
}

// Every platform's two hanging signs carry the name the driver's cue calls the stop, in type
// that shrinks for a long name, on the face turned to the track whichever side the platform is.
TEST_F(LevelDocuments, PlatformSignsShowTheStationsNameTowardsTheTrack) {
    const char* route = R"({"track":[{"straight":900}],"train":{"at":140},"ground":false,
        "features":[{"type":"station","name":"FirstPlatform","at":150,"stop":false},
                    {"type":"station","name":"Station2","at":500,"side":"right"},
                    {"type":"station","name":"EndOfLine","at":850,
                     "title":"Harbour Street and Old Quay Sidings"}]})";
    nlohmann::json doc;
    std::string error;
    ASSERT_TRUE(LevelBuilder::BuildDocument(route, "signs.route.json", doc, error)) << error;
    // The pointers lead into doc, so doc must not be changed while the map is in use. Top-level
    // objects alone are entered, and of two with the same name the later one wins.
    std::map<std::string, const nlohmann::json*> byName;
    std::vector<std::string> cueNames;
    for (const nlohmann::json& o : doc["objects"]) {
        byName[o.value("name", "")] = &o;
        if (o.value("name", "") == "GameManager")
            for (const nlohmann::json& set : o["set"])
                if (set.value("field", "") == "StopNames") cueNames = set["value"];
    }
    // FirstPlatform has "stop": false and is therefore missing from the cue names. Station2 gets a
    // space before its digit, and EndOfLine is shown by its title, which takes precedence over its
    // name.
    ASSERT_EQ(cueNames,
              (std::vector<std::string>{"Station 2", "Harbour Street and Old Quay Sidings"}));
    struct Case {
        const char* station;
        // The opening platform has no cue to compare with, so its expected sign text is written
        // out here; the other two are taken from the cue list itself.
        std::string shown;
    } cases[] = {
        {"FirstPlatform", "First Platform"}, {"Station2", cueNames[0]}, {"EndOfLine", cueNames[1]}};
    std::map<std::string, float> sizes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        // Must be fatal: indexing the map with a missing name would insert a null pointer, which
        // the loop below would then dereference.
        ASSERT_TRUE(byName.count(c.station));
        int signs = 0;
        for (const nlohmann::json& child : (*byName[c.station])["children"]) {
            const std::string name = child.value("name", "");
            // rfind with start position 0 matches at the beginning of the name only, so this is a
            // prefix test that skips the platform's other children.
            if (name.rfind("NameSign", 0) != 0) continue;
            ++signs;
            const nlohmann::json& fields = child["components"][0]["fields"];
            EXPECT_EQ(fields["text"], c.shown);
            sizes[c.station] = fields["characterSize"];
            // Read from the track: looking along the text's forward axis from the centre line.
            const float x = child["position"][0], yaw = child["euler"][1];
            // The x part of the text's forward axis is sin(yaw). A sign at x = 5 turned to yaw 90
            // gives 5, and one at x = -5 turned to yaw -90 gives 5 as well. A sign turned away
            // from the track gives -5 and fails, and so does one within 3 m of the centre line.
            EXPECT_GT(x * std::sin(yaw * 3.14159265f / 180.0f), 3.0f) << name;
        }
        EXPECT_EQ(signs, 2);
    }
    // The long title has 35 characters against 9 in "Station 2", so its type has to be smaller.
    EXPECT_LT(sizes["EndOfLine"], sizes["Station2"]);
}

// The ground follows the track up and down: over every metre of the line, crests and sags
// included and on a curve, the highest ground tile lies under the ballast (the rails stand
// 0.45 m above a tile on a constant grade) and no more than 0.75 m down, so the track neither
// sinks into the grass nor floats over it.
TEST_F(LevelDocuments, GroundTilesStayUnderTheBallastOnEveryGrade) {
    const char* route = R"({"track":[{"straight":300},{"straight":400,"grade":0.02},
        {"curve":{"radius":500,"angle":30},"grade":-0.02},{"straight":120},
        {"straight":260,"grade":-0.015},{"straight":300,"grade":0.01},{"straight":200}],
        "train":{"at":140}})";
    // Scene files whose name ends in ".grades.test" are built from the route above; the handler
    // ignores the path it gets. The build list then points Level2 at such a name, so the ordinary
    // scene load runs on a route that exists in no file.
    engine::SceneManager::RegisterSceneSource(
        ".grades.test", [route](const std::string&, std::string& out, std::string& err) {
            return LevelBuilder::Build(route, "grades.test", out, err);
        });
    engine::SceneManager::SetBuildList({{"Level2", "grades.grades.test"}});
    engine::SceneManager::LoadScene("Level2");
    Frame(1);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level2")
        << engine::SceneManager::lastError();
    // The line is laid out a second time from the same route, which gives the rail position at any
    // distance without asking the loaded scene for it.
    LevelBuilder::Line line = LineOf(route);
    engine::GameObject* ground = engine::GameObject::Find("Ground");
    // Without this check, a scene with no ground at all would show up as floating track on every
    // metre instead of as missing tiles.
    ASSERT_TRUE(ground && ground->transform()->childCount() > 0);
    int sunk = 0, floating = 0;
    std::string where;
    // One sample per metre. The route is about 1842 m long and has a crest where +2 % meets -2 %
    // and a sag where -1.5 % meets +1 %, the places where flat tiles fit the track worst.
    for (float s = 0; s <= line.length(); s += 1) {
        const engine::Vector3 rail = line.At(s).position;
        // Starts far above any real depth, so a point with no tile under it keeps this value and
        // is counted as floating.
        float depth = 1e9f; // below the rails, to the highest tile under this point
        for (engine::Transform* tile : ground->transform()->children()) {
            // In the tile's own axes the rail's y is its height above the tile, measured square to
            // it, and x and z tell whether the point lies over it. This holds for tilted and
            // turned tiles. Where tiles overlap, the smallest height belongs to the highest tile,
            // the one that could cover the ballast.
            const engine::Vector3 local = tile->InverseTransformPoint(rail);
            if (std::fabs(local.x) <= 50 && std::fabs(local.z) <= 50)
                depth = std::min(depth, local.y);
        }
        // The rails stand 0.45 m above a tile on a constant grade, so the lower limit lets the
        // ground come 0.06 m closer where the grade changes.
        const bool bad = depth < 0.39f || depth > 0.75f;
        sunk += depth < 0.39f;
        floating += depth > 0.75f;
        // Collects the failing distances for the message and stops adding once it has reached 200
        // characters; the counts go on.
        if (bad && where.size() < 200) where += " " + std::to_string(static_cast<int>(s));
    }
    EXPECT_EQ(sunk, 0) << "metres where the ground covers the ballast:" << where;
    EXPECT_EQ(floating, 0) << "metres where the track floats or has no ground:" << where;
}

// Track-rule features without components of their own: the builder gives them their volumes,
// handlers and children, and every reference between them resolves in the loaded level.
// The crossing and its approach trigger stand on the curve after 500 m.
const char* kRulesRoute = R"({"track":[{"straight":500},{"curve":{"radius":300,"angle":60}}],
    "train":{"at":140},"ground":false,
    "features":[{"type":"speedZone","at":300,"limit":60},
                {"type":"speedZone","name":"Slow","at":340,"limit":30},
                {"type":"xp","at":400},
                {"type":"signal","at":450},
                {"type":"crossing","at":620},
                {"type":"cameraStands","from":200,"to":600,"every":200},
                {"type":"savePoint","at":250},
                {"type":"barricade","at":700}],
    "objects":[{"name":"WayCamera"}]})";

// Loads the rules route as Level2 through the regular scene load, so the tests look at live
// objects and resolved references, not at the built document.
class RulesLevel : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        engine::EngineConfig cfg;
        cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
        StartEngine(cfg);
        engine::SceneManager::RegisterSceneSource(
            ".rules.test", [](const std::string&, std::string& out, std::string& err) {
                return LevelBuilder::Build(kRulesRoute, "rules.test", out, err);
            });
        engine::SceneManager::SetBuildList({{"Level2", "rules.rules.test"}});
        engine::SceneManager::LoadScene("Level2");
        // The first frame carries out the load, and the others give the new components time to
        // start before a test looks at them.
        Frame(3);
        // A fatal failure in SetUp keeps the test body from running, so the tests may assume that
        // the level is there.
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level2")
            << engine::SceneManager::lastError();
    }
    // False for a null object, for one without a box and for a solid box. The callers can
    // therefore pass the result of Find unchecked, but a false answer alone does not prove that a
    // box exists.
    static bool Trigger(engine::GameObject* o) {
        auto* box = o ? o->GetComponent<engine::BoxCollider>() : nullptr;
        return box && box->isTrigger;
    }
    // Finds the component by its registered name, without needing its class here. An unregistered
    // or misspelt name also gives false, so the result is used for positive checks.
    static bool Has(engine::GameObject* o, const char* type) {
        const engine::TypeInfo* t = engine::TypeRegistry::Find(type);
        return o && t && o->GetComponent(*t) != nullptr;
    }
};

using engine::GameObject;

TEST_F(RulesLevel, ASavePointIsATriggerThatRecordsItselfAndABarricadeIsSolid) {
    // A feature without a name of its own is named after its type and its distance along the line,
    // here 250 m.
    GameObject* save = GameObject::Find("SavePoint250");
    EXPECT_TRUE(Trigger(save));
    EXPECT_TRUE(Has(save, "SavePoint"));
    GameObject* barricade = GameObject::Find("Barricade700");
    ASSERT_NE(barricade, nullptr);
    EXPECT_FALSE(Trigger(barricade));
    // Needed beside the check above, which would also pass for a barricade with no collider at
    // all.
    EXPECT_NE(barricade->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(Has(barricade, "Barricade"));
}

TEST_F(RulesLevel, TwoSpeedZonesSideBySideKeepTheirOwnSigns) {
    // The first zone has the default name built from its position and the second the name given in
    // the route, so both ways of naming are covered.
    for (auto [name, limit] : {std::pair{"SpeedZone300", 60}, std::pair{"Slow", 30}}) {
        SCOPED_TRACE(name);
        GameObject* zone = GameObject::Find(name);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->tag, "SpeedZone");
        EXPECT_TRUE(Trigger(zone));
        auto* sz = zone->GetComponent<SpeedZone>();
        ASSERT_NE(sz, nullptr);
        EXPECT_EQ(sz->Limit, limit);
        ASSERT_TRUE(sz->Board && sz->SpeedText);
        // The zones stand just 40 m apart. The parent check proves that each one refers to the
        // board below itself and not to its neighbour's, and the label check that the text matches
        // its own limit.
        EXPECT_EQ(sz->Board->transform()->parent(), zone->transform());
        auto* label = sz->SpeedText->GetComponent<engine::TextMesh>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, std::to_string(limit));
    }
}

TEST_F(RulesLevel, XPTriggersAndSignalsComeWithTheirTriggers) {
    GameObject* xp = GameObject::Find("XPTrigger400");
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->tag, "XPTrigger");
    EXPECT_TRUE(Trigger(xp));

    GameObject* signalObject = GameObject::Find("Signal450");
    auto* signal = signalObject ? signalObject->GetComponent<Signal>() : nullptr;
    ASSERT_NE(signal, nullptr);
    ASSERT_TRUE(signal->RedLight && signal->GreenLight && signal->Gate && signal->FineTrigger);
    EXPECT_FALSE(signal->RedLight->activeSelf()); // the signal starts green
    EXPECT_FALSE(signal->FineTrigger->activeSelf());
    // The fine trigger is inactive while the signal is green, but its components can still be
    // looked up.
    EXPECT_TRUE(Trigger(signal->FineTrigger.get()));
    EXPECT_NE(signal->FineTrigger->GetComponent<FineTrigger>(), nullptr);
    // The first 500 m run straight along +z, so world z equals the distance along the line here,
    // and a larger z means that the trigger lies beyond the signal.
    EXPECT_GT(signal->FineTrigger->transform()->position().z, 450);
}

TEST_F(RulesLevel, ACrossingOnACurveHasOpenGatesAndItsTriggersOnTheLine) {
    GameObject* crossingObject = GameObject::Find("Crossing620");
    auto* crossing = crossingObject ? crossingObject->GetComponent<HornZone>() : nullptr;
    ASSERT_NE(crossing, nullptr);
    ASSERT_TRUE(crossing->Gate1 && crossing->Gate2);
    for (GameObject* gate : {crossing->Gate1.get(), crossing->Gate2.get()})
        EXPECT_NEAR(gate->transform()->localEulerAngles().z, 90, 0.01);
    GameObject* approach = GameObject::Find("Crossing620/Approach");
    ASSERT_TRUE(Trigger(approach));
    EXPECT_NE(approach->GetComponent<HornZoneEnebler>(), nullptr);
    // The approach lies 60 m before the crossing, at 620 - 60 = 560 m. That is 60 m into a curve
    // of radius 300, where the heading is about 11.5 degrees, while at the crossing it is about
    // 22.9. Setting the trigger straight back from the crossing would miss both the position and
    // the direction compared here.
    const LevelBuilder::Pose before = LineOf(kRulesRoute).At(560);
    EXPECT_LT((approach->transform()->position() - before.position).magnitude(), 0.01f);
    EXPECT_LT((approach->transform()->forward() - before.forward()).magnitude(), 0.01f);
    GameObject* main = GameObject::Find("Crossing620/HornZoneMain");
    ASSERT_TRUE(Trigger(main));
    EXPECT_NE(main->GetComponent<HornZoneMainTrigger>(), nullptr);
}

TEST_F(RulesLevel, EveryTrainCarriesTheHandlersAndTheWayCameraTracker) {
    GameObject* engineBody = GameObject::Find("Trains/Train1/Engine");
    ASSERT_NE(engineBody, nullptr);
    auto* check = engineBody->GetComponent<CheckCollisions>();
    ASSERT_NE(check, nullptr);
    // The reference must lead to the body that carries the component, not to another train's
    // engine.
    EXPECT_EQ(check->TrainEngine.get(), engineBody);
    EXPECT_NE(
        GameObject::Find("Trains/Train1/Engine/EngineCollider")->GetComponent<EngineCollision>(),
        nullptr);
    // With camera stands and a "WayCamera", the tracker puts the camera at the first stand.
    auto* way = engineBody->GetComponent<TrainWayProgress>();
    ASSERT_NE(way, nullptr);
    ASSERT_TRUE(way->WC && way->WayCamera);
    EXPECT_EQ(way->WC->gameObject()->name, "CameraStands");
    // The stands begin at 200 m with WayPoint0, so this is where the tracker has to put the camera
    // at the start.
    GameObject* stand = GameObject::Find("CameraStands/WayPoint0/Stand");
    ASSERT_NE(stand, nullptr);
    EXPECT_LT(
        (way->WayCamera->transform()->position() - stand->transform()->position()).magnitude(),
        0.01f);
}

// The cab interior stands where the front of a railcar is, which on some trains (the steam
// engine, the hood diesel) is in the open air ahead of the body: only the two cab views may draw
// it, every view from outside must leave all of it out.
TEST_F(RulesLevel, OnlyTheCabViewsDrawTheCabInteriorOfEveryTrain) {
    GameObject* trains = GameObject::Find("Trains");
    ASSERT_NE(trains, nullptr);
    ASSERT_EQ(trains->transform()->childCount(), 6);
    for (engine::Transform* t : trains->transform()->children()) {
        SCOPED_TRACE(t->gameObject()->name);
        engine::Transform* body = t->Find("Engine");
        engine::Transform* cab = t->Find("Engine/Cab");
        ASSERT_TRUE(body && cab);
        std::vector<GameObject*> parts;
        // Gathers the cab and everything below it, at any depth, with a list of open nodes in
        // place of recursion. One part left on a wrong layer would be enough to show in an outside
        // view.
        std::vector<engine::Transform*> open{cab};
        while (!open.empty()) {
            engine::Transform* x = open.back();
            open.pop_back();
            parts.push_back(x->gameObject());
            for (engine::Transform* c : x->children())
                open.push_back(c);
        }
        ASSERT_GT(parts.size(), 5u); // shell, levers, gauge, in-cab prompts
        int cameras = 0;
        // Passing true includes cameras on inactive objects; without it, views that are switched
        // off would escape the check.
        for (auto* cam : body->gameObject()->GetComponentsInChildren<engine::Camera>(true)) {
            const std::string& view = cam->gameObject()->name;
            const bool cabView = view == "cabinView" || view == "DriveView";
            ++cameras;
            // A camera draws a part when the bit of the part's layer is set in its culling mask:
            // for layer 3 the mask is shifted right by 3 and its lowest bit read. The & 31 keeps
            // the shift within the mask's 32 bits. A part is wrong when being drawn differs from
            // this being a cab view, so both mistakes are caught, and the names tell which parts
            // failed.
            std::string wrong;
            for (GameObject* part : parts)
                if ((((cam->cullingMask >> (part->layer & 31)) & 1) != 0) != cabView)
                    wrong += " " + part->name;
            EXPECT_EQ(wrong, "") << view << (cabView ? " leaves out" : " draws");
        }
        EXPECT_GE(cameras, 6); // the five views and the action camera
    }
}

TEST(ObjectivesTable, ReadsTwentyLevelsAndRejectsBadTables) {
    // Builds [1000,1001,...,1019], so the value for a level is 999 plus its number and an index
    // that is off by one is noticed.
    std::string twenty = "[";
    for (int i = 0; i < 20; ++i)
        twenty += (i ? "," : "") + std::to_string(1000 + i);
    twenty += "]";
    // Skips the five characters "[1000" and puts "[2" in their place. The table still has twenty
    // entries, so the minimum is what gets reported and not the count.
    std::string small = "[2" + std::string(twenty.begin() + 5, twenty.end()); // level 1: 2 XP
    ObjectivesTable t;
    std::string error;
    ASSERT_TRUE(ObjectivesTable::Parse(R"({"maxXP":)" + twenty + R"(,"TotalTime":)" + twenty +
                                           R"(,"TotalStops":)" + twenty + "}",
                                       "obj.json", t, error))
        << error;
    // Levels count from 1: level 1 reads index 0 and level 20 index 19. Levels 0 and 21 lie
    // outside and give the fallback passed as the last argument.
    EXPECT_EQ(ObjectivesTable::At(t.maxXP, 1, -1), 1000);
    EXPECT_EQ(ObjectivesTable::At(t.TotalStops, 20, -1), 1019);
    EXPECT_EQ(ObjectivesTable::At(t.TotalTime, 21, -1), -1);
    EXPECT_EQ(ObjectivesTable::At(t.TotalTime, 0, -1), -1);

    // These cases also fix the order of the checks. maxXP is reported before the missing arrays,
    // and a bad value before a wrong count, since [-1] has one entry and yet the value is named.
    // 4294967396 is 2^32 + 100, so cut to 32 bits it would become an acceptable 100.
    struct Case {
        std::string text, message;
    } cases[] = {
        {"[1,2]", "obj.json: not a JSON object"},
        {R"({"maxXP":)" + small + R"(,"TotalTime":)" + twenty + R"(,"TotalStops":)" + twenty + "}",
         "\"maxXP\"[0] (level 1) must be at least 3"},
        {R"({"maxXP":[1000]})", "\"maxXP\" has 1 entries; give one for each of the 20 levels"},
        {R"({"maxXP":)" + twenty + "}", "\"TotalTime\" must be an array"},
        {R"({"maxXP":)" + twenty + R"(,"TotalTime":)" + twenty + R"(,"TotalStops":[-1]})",
         "\"TotalStops\"[0] (level 1) must be a whole number from 0 to 1000000"},
        // Beyond 32 bits: refused, not wrapped to a small number.
        {R"({"maxXP":)" + twenty + R"(,"TotalTime":[4294967396],"TotalStops":)" + twenty + "}",
         "\"TotalTime\"[0] (level 1) must be a whole number from 0 to 1000000"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ObjectivesTable::Parse(c.text, "obj.json", t, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

TEST(ObjectivesTable, ContentTableCoversEveryLevel) {
    ObjectivesTable t;
    std::string text, error;
    FILE* f = std::fopen(TRAINSIM_TEST_SOURCE_DIR "/content/levels/objectives.json", "rb");
    // Fatal, because reading from a null file below would be undefined.
    ASSERT_TRUE(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    // Closed before the parse is asserted, so a bad table does not leave the file open.
    std::fclose(f);
    ASSERT_TRUE(ObjectivesTable::Parse(text, "objectives.json", t, error)) << error;
    EXPECT_EQ(t.maxXP[0], 1000);
    // The fallback of 0 is below the required 1, so a level that At cannot find fails as well.
    // Every level needs at least one stop.
    for (int level = 1; level <= ObjectivesTable::kLevels; ++level)
        EXPECT_GE(ObjectivesTable::At(t.TotalStops, level, 0), 1) << "level " << level;
}

class LevelRoutes : public enginetest::EngineFixture {};

TEST_F(LevelRoutes, EveryLevelLoadsWithItsStationsItsXPBudgetAndTheCampaignsFeatures) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
    StartEngine(cfg);
    // The table is kept between calls, so it is read again now that the engine points to this
    // content directory. An earlier test may have left another one in place.
    ObjectivesTable::Reload();
    const ObjectivesTable& table = ObjectivesTable::Get();
    // Each field counts the levels that have a feature, not how often it occurs: a level with five
    // crossings adds one.
    struct {
        int crossings = 0, cars = 0, junctions = 0, aiSignals = 0, people = 0, saves = 0,
            barricades = 0;
    } campaign; // levels carrying each feature
    for (int level = 1; level <= ObjectivesTable::kLevels; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        engine::SceneManager::LoadScene("Level" + std::to_string(level));
        // The first frame performs the load, and the next two let the controller and the train
        // start before they are examined.
        for (int i = 0; i < 3; ++i)
            engine::Engine::Frame(1.0 / 60);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level" + std::to_string(level))
            << engine::SceneManager::lastError();
        TrainController* c = TrainController::instance.live();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->CurLevel, level);
        // The controller's values come from the loaded scene and the expected ones from the table.
        // The fallback of -1 makes a level missing from the table fail.
        EXPECT_EQ(c->TotalStations, ObjectivesTable::At(table.TotalStops, level, -1));
        EXPECT_EQ(c->TotalTime, ObjectivesTable::At(table.TotalTime, level, -1));
        // The opening platform and one platform per stop, the last one named FinalPlatform.
        int platforms = 0;
        for (engine::GameObject* root :
             engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->name.find("Platform") != std::string::npos ||
                root->name.rfind("Station", 0) == 0)
                ++platforms;
        EXPECT_EQ(platforms, c->TotalStations + 1);
        // The XP its content can give is the level's maxXP: 250 per crossing, 5 (levels 1 to
        // 10) or 10 per XP trigger. And which features the level carries, for the campaign.
        int xps = 0, crossings = 0, cars = 0;
        bool junction = false, aiSignal = false, people = false, save = false, barricade = false,
             sky = false;
        for (engine::GameObject* root :
             engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
            // A comparison adds 1 or 0. XP triggers and crossings are counted on root objects,
            // while the walk below looks for the other features at any depth and on inactive
            // objects too.
            xps += root->CompareTag("XPTrigger");
            crossings += root->GetComponent<HornZone>() != nullptr;
            root->VisitSubtree(true, [&](engine::GameObject* g) {
                for (const auto& comp : g->components()) {
                    // Compares registered type names, so this test does not need the header of
                    // every feature. An unregistered component gives an empty name and matches
                    // none of them.
                    const engine::TypeInfo* info = engine::TypeRegistry::TypeOf(comp.get());
                    const std::string type = info ? info->name : "";
                    cars += type == "DummyAICar";
                    junction = junction || type == "TurnManager";
                    aiSignal = aiSignal || type == "AiTrainTrigger";
                    people = people || type == "Patrol";
                    save = save || type == "SavePoint";
                    barricade = barricade || type == "Barricade";
                    sky = sky || type == "skydomeScript2";
                }
                return true;
            });
        }
        // Three crossings and 50 XP triggers, for example, would give 750 + 250 = 1000 XP in level
        // 1. From level 11 on, 25 triggers would make up the same 250. Adding or removing a
        // crossing or a trigger in a route therefore means changing maxXP with it.
        EXPECT_EQ(crossings * 250 + xps * (level <= 10 ? 5 : 10),
                  ObjectivesTable::At(table.maxXP, level, -1));
        // The sky is required in every level, so it is checked here and has no campaign count.
        EXPECT_TRUE(sky);
        campaign.crossings += crossings > 0;
        campaign.cars += cars > 0;
        campaign.junctions += junction;
        campaign.aiSignals += aiSignal;
        campaign.people += people;
        campaign.saves += save;
        campaign.barricades += barricade;
        EXPECT_NE(engine::GameObject::Find("FinalPlatform"), nullptr);
        // A missing train gives null and stops at the assertion below instead of crashing.
        auto* rail = c->TrainOnTrack ? c->TrainOnTrack->GetComponent<engine::RailTrain>() : nullptr;
        ASSERT_NE(rail, nullptr);
        EXPECT_TRUE(rail->onRails());
    }
    // Every built feature is met somewhere in the campaign.
    EXPECT_GE(campaign.crossings, 18);
    EXPECT_GE(campaign.cars, 10);
    EXPECT_GE(campaign.junctions, 8);
    EXPECT_GE(campaign.aiSignals, 8);
    EXPECT_GE(campaign.people, 8);
    EXPECT_GE(campaign.saves, 6);
    EXPECT_GE(campaign.barricades, 3);
    engine::Engine::Shutdown();
}
