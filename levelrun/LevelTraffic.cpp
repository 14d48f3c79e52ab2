/*
 * Builds the JSON scene objects for trains, road cars and walkers that belong to one route
 * feature. SignalTraffic and CrossingTraffic append to the children of an object already built,
 * while Pedestrians makes its own; all three return false with a message in `error` when the
 * set-up does not fit the line. The helpers below make single objects, trigger volumes and whole
 * trains. Positions are in the feature's own frame, +z being forward along the line there. Objects
 * find each other by path strings such as "signal/AITrain", so a child's name and the references
 * to it must change together.
 */
#include "levelrun/LevelTraffic.h"

#include "levelrun/RouteJson.h"

#include <cmath>

using engine::Vector3;
using route::json;

namespace LevelTraffic {

namespace {

constexpr float kCrossAt = 45; // metres past the signal where the AI track crosses the line
constexpr float kCarLength = 21;

json Ref(const std::string& path) {
    return json{{"ref", path}};
}

// Both arrays exist from the start, even when empty, because callers push into "components" and
// "children" without checking. `heading` is a turn about y in degrees.
json Object(const std::string& name, const Vector3& pos, float heading = 0) {
    return json{{"name", name},
                {"position", route::Vec(pos)},
                {"euler", json::array({0, heading, 0})},
                {"components", json::array()},
                {"children", json::array()}};
}

// Puts the box centre half its height above `pos`, so the volume stands on that point instead of
// being sunk halfway into it. The given component goes in at index 1, after the collider, and the
// "DummyDestroyer" volume further down relies on that order.
json Volume(const std::string& name, const Vector3& pos, const Vector3& size,
            const json& component) {
    json o = Object(name, pos);
    o["components"] = json::array({json{{"type", "BoxCollider"},
                                        {"fields",
                                         {{"isTrigger", true},
                                          {"center", json::array({0, size.y * 0.5f, 0})},
                                          {"size", route::Vec(size)}}}},
                                   component});
    return o;
}

// Where the line is `ds` metres from the feature at `at`, in the feature's own frame.
Vector3 OnLine(const LevelBuilder::Line& line, float at, float ds, float* heading = nullptr) {
    // Both poses are taken from the line itself, so any bend between them is included. If the line
    // heads 30° at the feature and 50° at the point, `heading` receives 20, which is the turn a
    // child of the feature needs. A negative `ds` lies before the feature.
    const LevelBuilder::Pose o = line.At(at), q = line.At(at + ds);
    if (heading) *heading = q.heading - o.heading;
    return route::Local(q.position, o.position, o.heading);
}

// A dummy train of `cars` coaches moving along its own −z: bodies, and the "AIFront" and
// "AIBack" colliders at its ends.
json DummyTrain(const std::string& name, const std::string& path, const Vector3& pos, float heading,
                int cars, float speed, const std::string& coach) {
    // `pos` is the middle of the whole train. `path` must be the full path under which the caller
    // adds the object, since the destroyer component uses it to refer to its own train. The train
    // is built with `CanMove` false and stands until something releases it.
    json t = Object(name, pos, heading);
    t["tag"] = "DummyAI";
    t["components"] = json::array(
        {json{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
         json{{"type", "DummyAITrainMove"}, {"fields", {{"Speed", speed}, {"CanMove", false}}}},
         json{{"type", "DummyTrainDestroyer"}, {"fields", {{"Train", Ref(path)}}}}});
    // With three cars `half` is 31.5 and the bodies are centred at z = -21, 0 and 21. Car 0 is
    // therefore the leading one, which is why it gets the engine model.
    const float half = cars * kCarLength * 0.5f;
    for (int i = 0; i < cars; ++i) {
        // Coach models face +Z; the train runs towards −Z, so they are turned round.
        json body =
            Object("Body" + std::to_string(i + 1), {0, 0, -half + kCarLength * (i + 0.5f)}, 180);
        body["components"].push_back(route::SolidBox({3, 3.6f, 20}, {0, 1.9f, 0}));
        route::AddRenderer(body, i == 0 ? "models/train4_engine" : coach);
        t["children"].push_back(body);
    }
    // The front collider takes the negative z because the train runs towards -z. For three cars
    // the two ends sit at -32.1 and 32.1, just outside the bodies.
    for (auto [end, z] : {std::pair{"AIFront", -half - 0.6f}, std::pair{"AIBack", half + 0.6f}}) {
        json c = Object(end, {0, 1.5f, z});
        c["components"].push_back(route::SolidBox({3, 3, 1}));
        t["children"].push_back(c);
    }
    return t;
}

// A physical AI train: a carriage tagged "AIBody" with its end colliders and two driven wheels
// on the rails, moving along its own +Z.
json PhysicalTrain(const std::string& name, const Vector3& pos, float heading, float torque) {
    json t = Object(name, pos, heading);
    t["components"] = json::array({json{{"type", "RailTrain"}}});
    json car = Object("Car", {0, 1.5f, 0});
    car["tag"] = "AIBody";
    car["components"] =
        json::array({json{{"type", "Rigidbody"}, {"fields", {{"mass", 10}, {"drag", 0.25}}}},
                     route::SolidBox({3, 3, 20})});
    // The car body is raised by 1.5 m to centre its collider; the shell is lowered by the same
    // amount so that the model's origin returns to rail level. Change the two together.
    json shell = Object("Shell", {0, -1.5f, 0});
    route::AddRenderer(shell, "models/train1_engine");
    car["children"].push_back(shell);
    // Front is at +z here, the reverse of DummyTrain, because this train moves along its own +z.
    for (auto [end, z] : {std::pair{"AIFront", 10.6f}, std::pair{"AIBack", -10.6f}}) {
        json c = Object(end, {0, 0, z});
        c["components"].push_back(route::SolidBox({3, 3, 1}));
        car["children"].push_back(c);
    }
    t["children"].push_back(car);
    // The wheels are siblings of the car, each with its own Rigidbody. A radius of 0.5 at height
    // 0.5 puts the lowest point of each wheel exactly at y = 0 of the train.
    for (auto [wheel, z] : {std::pair{"W1", 6.0f}, std::pair{"W2", -6.0f}}) {
        json w = Object(wheel, {0, 0.5f, z});
        w["components"] =
            json::array({json{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}},
                         json{{"type", "Rigidbody"}, {"fields", {{"mass", 1}}}},
                         json{{"type", "AiTrainMove"},
                              {"fields", {{"SpeedOfTrain", torque}, {"CanMove", false}}}}});
        t["children"].push_back(w);
    }
    return t;
}

// Rails from a to b (in the parent's frame), drawn only.
json RailsBetween(const std::string& name, const Vector3& a, const Vector3& b) {
    json g = Object(name, {0, 0, 0});
    std::vector<Vector3> pts;
    const float len = (b - a).magnitude();
    // Rounds down to whole pieces of at least 10 m, so 25 m gives two of 12.5 m, which RailModels
    // stretches to fit. The minimum of 1 keeps short spans drawn and the division below away from
    // zero.
    const int n = std::max(1, static_cast<int>(len / 10));
    for (int i = 0; i <= n; ++i)
        pts.push_back(Vector3::LerpUnclamped(a, b, static_cast<float>(i) / n));
    route::RailModels(g, pts);
    return g;
}

} // namespace

bool SignalTraffic(const json& f, const LevelBuilder::Line& line, std::string& error,
                   json& signal) {
    // A signal without "ai" is valid and stays as it was.
    if (!f.contains("ai")) return true;
    const json& ai = f["ai"];
    if (!ai.is_object()) {
        error = "field 'ai': expected {\"kind\": \"dummy\", \"from\": \"left\", ...}";
        return false;
    }
    const float at = f.value("at", 0.0f);
    const std::string kind = ai.value("kind", std::string("dummy"));
    const std::string from = ai.value("from", std::string("left"));
    if ((kind != "dummy" && kind != "physical") || (from != "left" && from != "right")) {
        error = "field 'ai': 'kind' is \"dummy\" or \"physical\", 'from' is \"left\" or \"right\"";
        return false;
    }
    const float activate = ai.value("activate", 200.0f);
    // Car count, speed and start distance are pulled into range silently, unlike a wrong `kind` or
    // `from`, which is an error. Asking for 12 cars gives 8.
    const int cars = std::clamp(ai.value("cars", 3), 1, 8);
    const float speed = std::clamp(ai.value("speed", 14.0f), 2.0f, 40.0f);
    const float start = std::clamp(ai.value("start", 260.0f), 40.0f, 800.0f);
    const bool second = ai.value("second", false);
    // All the checks come before the first change to `signal`, so a refused set-up leaves it
    // untouched. On a 1000 m line with the default `activate` of 200 and a second train, `at` may
    // run from 200 to 780; without the second train the upper limit is 925.
    if (at - activate < 0 || at + kCrossAt + 30 > line.length() ||
        (second && (at - 160 < 0 || at + 220 > line.length()))) {
        // The distances 45, 160 and 220 are written out in this text and must follow any change to
        // kCrossAt or the check above.
        error = "the activator " + std::to_string(static_cast<int>(activate)) +
                " m before the signal and the AI track 45 m past it (with a second train 160 m "
                "before and 220 m after) must be on the line";
        return false;
    }
    // `signal` must already carry its final "name", since every reference below starts with it.
    const std::string name = signal["name"].get<std::string>();
    const std::string path = name + "/";
    const float dir = from == "left" ? 1.0f : -1.0f; // direction of travel along local +x
    // The physical length is the distance between its two end colliders, 2 × 10.6 m.
    const float length = kind == "physical" ? 21.2f : cars * kCarLength;
    // The destroyer lies one train length plus 40 m beyond the cross volume. For three cars from
    // the left that is x = 22 and x = 125: when the tail is level with the cross volume, the nose
    // at 85 still has 40 m to go.
    const float crossX = dir * 22, destroyX = dir * (22 + length + 40);
    json& kids = signal["children"];

    float h = 0;
    const Vector3 act = OnLine(line, at, -activate, &h);
    // The `type` field tells the three AiTrainTrigger volumes apart: 0 for this activator, 2 for
    // the cross volume and 1 for the destroyer.
    json activator = Volume(
        "AIActivator", act, {8, 6, 10},
        json{{"type", "AiTrainTrigger"},
             {"fields", {{"Train", Ref(path + "AITrain")}, {"Signal", Ref(name)}, {"type", 0}}}});
    // Volume takes no heading, so the turn is set afterwards to keep the box square to the line
    // where it has curved away from the signal.
    activator["euler"] = json::array({0, h, 0});
    kids.push_back(activator);

    // The AI track across the line, with the two colliders the crossing swaps.
    const float reach = start + length + 80;
    json track = RailsBetween("AITrack", {-dir * reach, 0, kCrossAt}, {dir * reach, 0, kCrossAt});
    // This box and the one in "AITrackClosed" are the pair listed in `ExtraTracks`. They lie 20 m
    // down, away from rail level, and the closed one starts disabled.
    json bed = Object("Bed", {0, -20, kCrossAt});
    bed["components"].push_back(route::SolidBox({1, 0.2f, 1}));
    track["children"].push_back(bed);
    // The physical train rolls on wheel bodies, so its track also gets a TrackPiece between the
    // same end points. The dummy is kinematic and without gravity, so drawn rails are enough for
    // it.
    if (kind == "physical")
        track["components"].push_back(
            json{{"type", "TrackPiece"},
                 {"fields",
                  {{"points", json::array({route::Vec({-dir * reach, 0, kCrossAt}),
                                           route::Vec({dir * reach, 0, kCrossAt})})}}}});
    kids.push_back(track);
    json stub = Object("AITrackClosed", {0, -20, kCrossAt + 3});
    stub["components"].push_back(
        json{{"type", "BoxCollider"},
             {"fields", {{"size", json::array({1, 0.2, 1})}, {"enabled", false}}}});
    kids.push_back(stub);

    json hider = Object("AIHider", {0, 0, 0});
    if (kind == "physical") {
        // Along its own +Z: from the `from` side towards the other.
        kids.push_back(PhysicalTrain("AITrain", {-dir * start, 0, kCrossAt}, dir * 90,
                                     ai.value("torque", 6.0f)));
        hider["components"].push_back(
            json{{"type", "MoAiTrain2"}, {"fields", {{"ThisTrainObj", Ref(path + "AITrain")}}}});
    } else {
        // `start` is measured to the nose of the dummy, hence the extra half length to its centre.
        // The heading has the opposite sign to the physical train's because a dummy runs along -z:
        // at -90° its -z points to +x, the direction of travel from the left.
        kids.push_back(DummyTrain("AITrain", path + "AITrain",
                                  {-dir * (start + length * 0.5f), 0, kCrossAt}, -dir * 90, cars,
                                  speed, ai.value("coach", std::string("models/coach4"))));
        hider["components"].push_back(
            json{{"type", "ActivateAiTrain"}, {"fields", {{"Train", Ref(path + "AITrain")}}}});
    }
    kids.push_back(hider);

    json cross = json{
        {"type", "AiTrainTrigger"},
        {"fields",
         {{"Train", Ref(path + "AITrain")},
          {"Signal", Ref(name)},
          {"type", 2},
          {"ExtraTracks", json::array({Ref(path + "AITrackClosed"), Ref(path + "AITrack/Bed")})}}}};
    // Set only when the second train is really added below, so the reference never names an absent
    // object.
    if (second) cross["fields"]["SecAITrain"] = Ref(path + "AITrain2");
    kids.push_back(Volume("AICross", {crossX, 0, kCrossAt}, {4, 6, 30}, cross));
    kids.push_back(Volume("AIDestroy", {destroyX, 0, kCrossAt}, {4, 6, 30},
                          json{{"type", "AiTrainTrigger"},
                               {"fields", {{"Train", Ref(path + "AITrain")}, {"type", 1}}}}));

    if (second) {
        // A second train passes on a track beside the line (left of it), towards the player,
        // once the first has crossed; it waits in view until then.
        const float x = -7.5f;
        kids.push_back(RailsBetween("SideTrack", OnLine(line, at, -170) + Vector3(x, 0, 0),
                                    OnLine(line, at, 230) + Vector3(x, 0, 0)));
        // Heading 0 makes this dummy run towards -z, against the player's direction. It starts at
        // z = 200 and is 4 faster than the first train, 18 with the default speed.
        kids.push_back(DummyTrain("AITrain2", path + "AITrain2", {x, 0, 200}, 0, 2, speed + 4,
                                  "models/coach2"));
        // This volume needs no behaviour of its own: null is passed as the component and then
        // erased from index 1, leaving the trigger box alone.
        json end = Volume("DummyDestroyer", {x, 0, -150}, {4, 6, 6}, json());
        end["components"].erase(1);
        kids.push_back(end);
    }
    return true;
}

bool CrossingTraffic(const json& f, const LevelBuilder::Line& line, std::string& error,
                     json& crossing) {
    const int cars = f.value("cars", 0);
    if (cars < 0 || cars > 2) {
        error = "field 'cars': 0, 1 or 2 road cars";
        return false;
    }
    json& kids = crossing["children"];
    if (f.value("road", true)) {
        json road = Object("Road", {0, 0, 0});
        for (float x = -110; x <= 110; x += 20) {
            if (std::fabs(x) < 5) continue; // the rails cross here
            json tile = Object("Tile", {x, -0.38f, 0}, 90);
            route::AddRenderer(tile, "models/road");
            road["children"].push_back(tile);
        }
        kids.push_back(road);
        for (auto [post, pos] :
             {std::pair{"Post1", Vector3{4, 0, -4}}, std::pair{"Post2", Vector3{-4, 0, 4}}}) {
            // Character 4 is the digit after "Post", so the names must keep that form for the
            // second post to be turned round.
            json o = Object(post, pos, post[4] == '1' ? 0 : 180);
            route::AddRenderer(o, "models/crossing_gate");
            kids.push_back(o);
        }
    }
    // Leaves before the release check, so a crossing without cars may stand closer to the start of
    // the line than `release`.
    if (cars == 0) return true;
    const float at = f.value("at", 0.0f);
    const float release = f.value("release", 260.0f);
    if (at - release < 0) {
        error = "field 'release': the car release volume " +
                std::to_string(static_cast<int>(release)) +
                " m before the crossing is off the start of the line";
        return false;
    }
    const std::string name = crossing["name"].get<std::string>();
    // `models`, `paths` and `times` are indexed by the same car number. Another car needs an entry
    // in each, a start heading and collider length below, and a higher limit in the check on
    // `cars`.
    const char* models[] = {"models/car_red", "models/truck"};
    // Car 1 crosses from the left well before the train; car 2 comes up to the far gate.
    const std::vector<std::vector<Vector3>> paths = {
        {{-100, -0.4f, -2}, {-30, -0.4f, -2}, {30, -0.4f, -2}, {100, -0.4f, -2}},
        {{110, -0.4f, 2}, {50, -0.4f, 2}, {13, -0.4f, 2}}};
    const float times[] = {7, 7};
    json refs = json::array();
    for (int i = 0; i < cars; ++i) {
        const std::string car = "Car" + std::to_string(i + 1);
        json group = Object(car + "Path", {0, 0, 0});
        for (size_t k = 0; k < paths[i].size(); ++k)
            group["children"].push_back(Object("P" + std::to_string(k), paths[i][k]));
        kids.push_back(group);
        // The car stands on the first point of its path and faces along it: car 1 towards +x in
        // the z = -2 lane, car 2 towards -x in the z = 2 lane.
        json c = Object(car, paths[i][0], i == 0 ? 90 : -90);
        c["tag"] = "DummyAI";
        c["components"].push_back(
            json{{"type", "DummyAICar"},
                 {"fields", {{"PathGroup", Ref(name + "/" + car + "Path")}, {"time", times[i]}}}});
        route::AddRenderer(c, models[i]);
        c["components"].push_back(route::SolidBox({2, 1.6f, i == 0 ? 4.3f : 8.0f}, {0, 0.9f, 0}));
        kids.push_back(c);
        refs.push_back(Ref(name + "/" + car));
    }
    float h = 0;
    json trigger = Volume("CarRelease", OnLine(line, at, -release, &h), {8, 6, 10},
                          json{{"type", "AICarTrigger"}, {"fields", {{"Cars", refs}}}});
    // `h` is filled by OnLine while the volume is being made, so this line has to come after it.
    trigger["euler"] = json::array({0, h, 0});
    kids.push_back(trigger);
    return true;
}

bool Pedestrians(const json& f, const LevelBuilder::Line& line, std::string& error, json& out) {
    // The default of -1 makes a missing `at` fail the range check below.
    const float at = f.value("at", -1.0f);
    const int count = std::clamp(f.value("count", 3), 1, 8);
    const std::string side = f.value("side", std::string("right"));
    if (at < 0 || at > line.length()) {
        error = "field 'at' must be on the line";
        return false;
    }
    // Any `side` other than "left" counts as right.
    const float sx = side == "left" ? -1.0f : 1.0f;
    out = route::Placed(f.value("name", "People" + std::to_string(static_cast<int>(at))),
                        line.At(at), {0, 0, 0});
    const char* models[] = {"models/pedestrian", "models/pedestrian2", "models/pedestrian3"};
    for (int i = 0; i < count; ++i) {
        const std::string n = "Walker" + std::to_string(i + 1);
        // Walkers share three lanes, 11, 12.5 and 14 m from the line, and start 5 m apart along
        // it. The fourth is back in the 11 m lane and walks between z = 1 and z = 23.
        const float x = sx * (11.0f + 1.5f * static_cast<float>(i % 3));
        const float z0 = -14.0f + 5.0f * static_cast<float>(i), z1 = z0 + 22;
        // The end points are siblings of the walker, not its children, so they stay in place while
        // it moves.
        json a = Object(n + "A", {x, 0, z0}), b = Object(n + "B", {x, 0, z1});
        json w = Object(n, {x, 0, z0});
        w["components"].push_back(
            json{{"type", "Patrol"},
                 {"fields",
                  {{"Pos1", Ref(out["name"].get<std::string>() + "/" + n + "A")},
                   {"Pos2", Ref(out["name"].get<std::string>() + "/" + n + "B")},
                   {"Speed", 1.1 + 0.2 * (i % 3)}}}});
        route::AddRenderer(w, models[i % 3]);
        out["children"].push_back(a);
        out["children"].push_back(b);
        out["children"].push_back(w);
    }
    // The sign of the turn follows the side, so the figure faces the line from either one: at x =
    // 9.5 it is turned by -90° and looks towards -x.
    json stand = Object("Standing", {sx * 9.5f, 0, 4}, -90 * sx);
    stand["components"].push_back(json{{"type", "Civilian"}, {"fields", {{"initAnim", 0}}}});
    route::AddRenderer(stand, "models/pedestrian2");
    out["children"].push_back(stand);
    return true;
}

} // namespace LevelTraffic
