#include "levelrun/LevelBuilder.h"

#include "engine/core/Asset.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "levelrun/LevelJunction.h"
#include "levelrun/LevelSetting.h"
#include "levelrun/LevelTraffic.h"
#include "levelrun/ObjectivesTable.h"
#include "levelrun/RouteJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using json = nlohmann::json;
using engine::Vector3;

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;
// Curves are sampled at least this densely; the rail solver follows the polyline.
constexpr float kSampleStep = 5.0f;
// Bound of every number in a route (metres, degrees, speeds) and of the whole line's length.
constexpr float kRouteNumberLimit = 1e6f;
constexpr float kLineLengthLimit = 200000.0f;
constexpr const char* kTrainPrefab = "prefabs/Train.prefab.json";
constexpr const char* kCoachPrefab = "prefabs/TrainCoach.prefab.json";
constexpr const char* kGameManagerPrefab = "prefabs/TrainGameManager.prefab.json";
constexpr const char* kRoster = "prefabs/Trains.json";

bool Registered(const char* type) {
    return engine::TypeRegistry::Find(type) != nullptr;
}

// Generated art is optional content: a model that is not there is left out rather than
// failing the level load.
bool MeshExists(const std::string& name) {
    const engine::TypeInfo* mesh = engine::TypeRegistry::Find("Mesh");
    return mesh && engine::Assets::Load(mesh->id, name) != nullptr;
}

json Vec(const Vector3& v) {
    return route::Vec(v);
}

struct Context {
    std::string label;
    std::string error;
    bool Fail(const std::string& where, const std::string& msg) {
        if (error.empty()) error = label + ": " + where + ": " + msg;
        return false;
    }
};

bool Number(const json& o, const char* key, float& out, Context& cx, const std::string& where,
            bool required) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) return cx.Fail(where, std::string("field '") + key + "' is missing");
        return true;
    }
    // Every route number is a distance, angle, grade or speed: bounded, so sums, sample counts
    // and the integer names made from them stay in range.
    float f = 0;
    if (!engine::JsonReader::Float(*it, f) || std::fabs(f) > kRouteNumberLimit)
        return cx.Fail(where, std::string("field '") + key +
                                  "': expected a number from -1000000 to 1000000");
    out = f;
    return true;
}

bool ReadVec3(const json& o, const char* key, Vector3& out, Context& cx, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    float v[3];
    if (!it->is_array() || it->size() != 3)
        return cx.Fail(where, std::string("field '") + key + "': expected [x,y,z]");
    for (size_t i = 0; i < 3; ++i)
        if (!engine::JsonReader::Float((*it)[i], v[i]) || std::fabs(v[i]) > kRouteNumberLimit)
            return cx.Fail(where, std::string("field '") + key +
                                      "': expected [x,y,z] with numbers from -1000000 to 1000000");
    out = {v[0], v[1], v[2]};
    return true;
}

bool Flag(const json& o, const char* key, bool& out, Context& cx, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_boolean())
        return cx.Fail(where, std::string("field '") + key + "': expected true or false");
    out = it->get<bool>();
    return true;
}

// ---- the centre line ----------------------------------------------------------------------

bool BuildLineFrom(const json& route, Context& cx, LevelBuilder::Line& line) {
    LevelBuilder::Pose pose;
    if (auto it = route.find("start"); it != route.end()) {
        if (!it->is_object())
            return cx.Fail("start", "expected {\"position\":[x,y,z],\"heading\":deg}");
        if (!ReadVec3(*it, "position", pose.position, cx, "start")) return false;
        if (!Number(*it, "heading", pose.heading, cx, "start", false)) return false;
    }
    auto track = route.find("track");
    if (track == route.end() || !track->is_array() || track->empty())
        return cx.Fail("track", "expected a non-empty array of pieces, e.g. {\"straight\":200}");
    line.samples.assign(1, pose);
    line.distance.assign(1, 0.0f);
    float s = 0;
    for (size_t i = 0; i < track->size(); ++i) {
        const json& p = (*track)[i];
        const std::string where = "track[" + std::to_string(i) + "]";
        if (!p.is_object()) return cx.Fail(where, "expected an object such as {\"straight\":200}");
        float grade = 0;
        if (!Number(p, "grade", grade, cx, where, false)) return false;
        if (std::fabs(grade) > 0.1f)
            return cx.Fail(where, "field 'grade' is a rise per metre; keep it within -0.1..0.1");
        float length = 0, turn = 0;
        if (p.contains("straight")) {
            if (!Number(p, "straight", length, cx, where, true)) return false;
        } else if (p.contains("curve")) {
            const json& c = p["curve"];
            if (!c.is_object())
                return cx.Fail(where, "field 'curve': expected {\"radius\":m,\"angle\":deg}");
            float radius = 0;
            if (!Number(c, "radius", radius, cx, where + ".curve", true) ||
                !Number(c, "angle", turn, cx, where + ".curve", true))
                return false;
            if (radius < 50)
                return cx.Fail(where + ".curve", "field 'radius' must be at least 50 m");
            length = radius * std::fabs(turn) * kDeg;
        } else {
            return cx.Fail(where, "a piece needs 'straight' (metres) or 'curve' ({radius, angle})");
        }
        if (length <= 0) return cx.Fail(where, "the piece must be longer than 0 m");
        if (s + length > kLineLengthLimit)
            return cx.Fail(where, "the line grows past 200 km here; levels are a few km long");
        const int n = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
        const float ds = length / n, dh = turn / n;
        for (int k = 0; k < n; ++k) {
            // Advance along the chord at the mid heading, so curves close on their true arc.
            const float mid = (pose.heading + dh * 0.5f) * kDeg;
            const float flat = ds / std::sqrt(1 + grade * grade);
            pose.position += Vector3(std::sin(mid) * flat, grade * flat, std::cos(mid) * flat);
            pose.heading += dh;
            pose.grade = grade;
            s += ds;
            line.samples.push_back(pose);
            line.distance.push_back(s);
        }
    }
    if (line.samples.size() > 1) line.samples[0].grade = line.samples[1].grade;
    return true;
}

// ---- objects ------------------------------------------------------------------------------

json PlacedObject(const std::string& name, const LevelBuilder::Pose& p, const Vector3& offset) {
    const Vector3 pos =
        p.position + p.right() * offset.x + Vector3(0, offset.y, 0) + p.forward() * offset.z;
    json o(json::value_t::object);
    auto& m = o.get_ref<json::object_t&>();
    m.emplace("name", name);
    m.emplace("position", Vec(pos));
    m.emplace("euler", route::Vec3(0, p.heading, 0));
    return o;
}

json Renderer(const std::string& model) {
    json fields(json::value_t::object);
    fields.get_ref<json::object_t&>().emplace("mesh", model);
    json r(json::value_t::object);
    auto& m = r.get_ref<json::object_t&>();
    m.emplace("type", "MeshRenderer");
    m.emplace("fields", std::move(fields));
    return r;
}

// Track pieces: one object per route piece sample run, with the centre line in local space.
// A piece ends at every junction's points; the piece after them is the junction's main branch,
// named after it and given the collider its junction switches.
json TrackObjects(const LevelBuilder::Line& line, const std::vector<LevelJunction::Break>& breaks) {
    std::map<size_t, std::string> mains;
    for (const auto& b : breaks) {
        const auto it = std::lower_bound(line.distance.begin(), line.distance.end(), b.at - 2.5f);
        if (it != line.distance.end())
            mains[static_cast<size_t>(it - line.distance.begin())] = b.name;
    }
    json track = json{{"name", "Track"}, {"children", json::array()}};
    const bool physics = Registered("TrackPiece");
    const bool render = MeshExists("models/track_straight");
    const json rail = json::array({Renderer("models/track_straight")}); // copied to every rail
    // Pieces of at most 20 samples keep colliders and culling local.
    const size_t per = 20;
    int index = 0;
    for (size_t a = 0, b = 0; a + 1 < line.samples.size(); a = b) {
        b = std::min(a + per, line.samples.size() - 1);
        if (auto next = mains.upper_bound(a); next != mains.end() && next->first < b)
            b = next->first;
        const LevelBuilder::Pose& o = line.samples[a];
        const auto main = mains.find(a);
        json piece = json{
            {"name", main != mains.end() ? main->second + "Main" : "Piece" + std::to_string(index)},
            {"position", Vec(o.position)},
            {"children", json::array()}};
        const engine::Quaternion inv = engine::Quaternion::Inverse(o.rotation());
        json points = json::array();
        points.get_ref<json::array_t&>().reserve(b - a + 1);
        for (size_t k = a; k <= b; ++k)
            points.push_back(Vec(inv * (line.samples[k].position - o.position)));
        ++index;
        piece["euler"] = json::array({0, o.heading, 0});
        if (main != mains.end()) piece["children"].push_back(LevelJunction::MainBed());
        json comps = json::array();
        if (physics)
            comps.push_back(
                json{{"type", "TrackPiece"}, {"fields", {{"points", std::move(points)}}}});
        piece["components"] = std::move(comps);
        if (render)
            // The rail model runs 10 m along +Z from its origin: one per two samples.
            for (size_t k = a; k < b; k += 2) {
                const LevelBuilder::Pose& p = line.samples[k];
                const LevelBuilder::Pose& q = line.samples[std::min(k + 2, b)];
                const Vector3 d = q.position - p.position;
                const float flat = std::sqrt(d.x * d.x + d.z * d.z);
                const float yaw = std::atan2(d.x, d.z) / kDeg - o.heading;
                const float pitch = -std::atan2(d.y, flat) / kDeg;
                json r(json::value_t::object);
                auto& m = r.get_ref<json::object_t&>();
                m.emplace("name", "Rails");
                m.emplace("position", Vec(inv * (p.position - o.position)));
                m.emplace("euler", route::Vec3(pitch, yaw, 0));
                m.emplace("scale", route::Vec3(1, 1, d.magnitude() / 10.0f));
                m.emplace("components", rail);
                piece["children"].push_back(std::move(r));
            }
        track["children"].push_back(std::move(piece));
    }
    if (MeshExists("models/buffer_stop")) {
        json stop = PlacedObject("BufferStop", line.samples.back(), {0, 0, 0});
        stop["components"] = json::array({Renderer("models/buffer_stop")});
        track["children"].push_back(std::move(stop));
    }
    return track;
}

// Grass under and beside the line: 500 m by 300 m terrain tiles every 250 m, a little below
// the rails.
json GroundObjects(const LevelBuilder::Line& line) {
    json ground = json{{"name", "Ground"}, {"children", json::array()}};
    if (!MeshExists("models/terrain_tile")) return ground;
    int i = 0;
    for (const LevelBuilder::Line::GroundSpan& g : line.GroundSpans(250, 50, 150)) {
        json tile = route::GroundTile("Tile" + std::to_string(i++), line, g);
        tile["components"] = json::array({Renderer("models/terrain_tile")});
        ground["children"].push_back(std::move(tile));
    }
    return ground;
}

// A feature object at its distance, with the raw components and children the route gives.
bool FeatureObject(const json& f, const LevelBuilder::Line& line, const std::string& where,
                   const std::string& defName, Context& cx, json& out) {
    float at = 0;
    if (!Number(f, "at", at, cx, where, true)) return false;
    if (at < 0 || at > line.length())
        return cx.Fail(where, "field 'at' (" + std::to_string(at) +
                                  " m) is off the line, which is " + std::to_string(line.length()) +
                                  " m long");
    Vector3 offset;
    if (!ReadVec3(f, "offset", offset, cx, where)) return false;
    std::string name = defName;
    if (auto it = f.find("name"); it != f.end()) {
        if (!it->is_string()) return cx.Fail(where, "field 'name': expected a string");
        name = it->get<std::string>();
    }
    out = PlacedObject(name, line.At(at), offset);
    for (const char* key : {"tag", "layer", "active"})
        if (f.contains(key)) out[key] = f[key];
    out["components"] = f.contains("components") ? f["components"] : json::array();
    out["children"] = f.contains("children") ? f["children"] : json::array();
    if (!out["components"].is_array() || !out["children"].is_array())
        return cx.Fail(where,
                       "fields 'components' and 'children' must be arrays as in scene files");
    return true;
}

using Emitter = std::function<bool(const json&, const LevelBuilder::Line&, const std::string&,
                                   Context&, json&)>;

json TriggerBox(float width, float height, float length);
json OnLineChild(const std::string& name, const json& parent, const LevelBuilder::Line& line,
                 float at, float ds);

std::string ShownName(const std::string& name);

// The station's name in white on the track side of the platform's two hanging signs (2.2 m by
// 0.55 m, 3.3 m out from the track centre, 12 m either side of the middle of the 60 m model,
// which stretches with the platform). Text is not lit, so it reads at night too; a long name
// shrinks to stay inside 2 m.
void AddNameSigns(json& station, const std::string& title, float length, bool left) {
    const float s = left ? -1.0f : 1.0f;
    // A line of text is about 0.235 line heights wide per character.
    const float lineHeight =
        std::min(0.4f, 2.0f / (0.235f * static_cast<float>(std::max<size_t>(title.size(), 1))));
    for (float z : {-12.0f, 12.0f})
        station["children"].push_back(
            json{{"name", z < 0 ? "NameSign1" : "NameSign2"},
                 {"position", json::array({s * 3.24f, 3.35f, -length * 0.5f + z * length / 60.0f})},
                 {"euler", json::array({0, s * 90.0f, 0})},
                 {"components",
                  json::array({json{{"type", "TextMesh"},
                                    {"fields",
                                     {{"text", title},
                                      {"characterSize", lineHeight / 1.3f},
                                      {"anchor", 4},
                                      {"alignment", 1},
                                      {"fontStyle", 1},
                                      {"color", json::array({0.97, 0.97, 0.95, 1})}}}}})}});
}

bool EmitStation(const json& f, const LevelBuilder::Line& line, const std::string& where,
                 Context& cx, json& out) {
    if (!FeatureObject(f, line, where, "Station", cx, out)) return false;
    float length = 120;
    if (!Number(f, "length", length, cx, where, false)) return false;
    if (length < 20 || length > 600) return cx.Fail(where, "field 'length' must be 20 to 600 m");
    bool left = true;
    if (f.contains("side")) {
        if (f["side"] == "right")
            left = false;
        else if (f["side"] != "left")
            return cx.Fail(where, "field 'side': expected \"left\" or \"right\"");
    }
    if (MeshExists("models/platform")) {
        // The platform runs from `at` − length to `at`: the train halts with its engine at `at`.
        // The model is a 60 m platform on the +X side of the track centre.
        out["children"].push_back(json{{"name", "Platform"},
                                       {"position", json::array({0, 0, -length * 0.5f})},
                                       {"euler", json::array({0, left ? 180 : 0, 0})},
                                       {"scale", json::array({1, 1, length / 60.0f})},
                                       {"components", json::array({Renderer("models/platform")})}});
        const std::string name = out["name"].get<std::string>();
        AddNameSigns(out,
                     f.contains("title") && f["title"].is_string() ? f["title"].get<std::string>()
                                                                   : ShownName(name),
                     length, left);
    }
    if (MeshExists("models/station_building") && f.value("building", true)) {
        const float x = left ? -12.0f : 12.0f;
        out["children"].push_back(
            json{{"name", "StationBuilding"},
                 {"position", json::array({x, 0, -length * 0.5f})},
                 {"euler", json::array({0, left ? 90 : -90, 0})},
                 {"components", json::array({Renderer("models/station_building")})}});
    }
    // A stop: the approach zone that locks the cab view on the way in, and the platform stop
    // zone with its front trigger where the engine's nose halts (at `at`), its back trigger
    // behind it and the waiting crowd. The level's opening platform has none ("stop": false).
    bool stop = true, wrong = false;
    if (!Flag(f, "stop", stop, cx, where) || !Flag(f, "wrongStation", wrong, cx, where))
        return false;
    if (!stop) return true;
    const std::string name = out["name"].get<std::string>();
    const float side = left ? -1.0f : 1.0f;
    auto trigger = [](const char* n, float z, float length, json comps) {
        comps.push_back(
            json{{"type", "BoxCollider"},
                 {"fields", {{"isTrigger", true}, {"size", json::array({8, 8, length})}}}});
        return json{{"name", n}, {"position", json::array({0, 3, z})}, {"components", comps}};
    };
    out["children"].push_back(
        trigger("Approach", -145, 310, json::array({json{{"type", "StationTrigger"}}})));
    // The restart point for an overshoot of this stop: on the line 330 m before the stop,
    // just short of the approach zone, facing along it.
    float at = 0;
    Number(f, "at", at, cx, where, true);
    if (at - 330 > 0) {
        json save = OnLineChild("SavePoint", out, line, at, -330);
        save["components"] = json::array({TriggerBox(6, 6, 8), json{{"type", "SavePoint"}}});
        out["children"].push_back(std::move(save));
    }
    json crowd = json{{"name", "Crowd"}, {"children", json::array()}};
    static const char* kPeople[] = {"models/pedestrian", "models/pedestrian2",
                                    "models/pedestrian3"};
    for (int i = 0; i < 6; ++i) {
        const float z = -8.0f - 9.0f * static_cast<float>(i);
        const float x = side * (3.2f + 0.9f * static_cast<float>(i % 3));
        json person = json{{"name", "Waiting" + std::to_string(i + 1)},
                           {"position", json::array({x, 1.0f, z})},
                           {"euler", json::array({0, left ? 90 : -90, 0})}};
        if (MeshExists(kPeople[i % 3]))
            person["components"] = json::array({Renderer(kPeople[i % 3])});
        crowd["children"].push_back(std::move(person));
    }
    const json spot = json{{"ref", name + "/StopZone"}};
    auto park = [&](int type) {
        return json::array(
            {json{{"type", "ParkTriggers"}, {"fields", {{"Type", type}, {"Spot", spot}}}}});
    };
    json zone = json{
        {"name", "StopZone"},
        {"components", json::array({json{{"type", "ParkingSpot"},
                                         {"fields",
                                          {{"isWrongStation", wrong},
                                           {"Chars", json{{"ref", name + "/StopZone/Crowd"}}}}}}})},
        {"children", json::array({trigger("FrontTrigger", 0, 16, park(0)),
                                  trigger("BackTrigger", -24, 16, park(1)), std::move(crowd)})}};
    out["children"].push_back(std::move(zone));
    return true;
}

// A spot camera: a volume at `at` switches the level's spot camera on at `stand` (metres from
// the line: x to the right, y up, z along it), one `length` metres on switches back.
bool EmitSpotCamera(const json& f, const LevelBuilder::Line& line, const std::string& where,
                    Context& cx, json& out) {
    float at = 0, length = 150;
    Vector3 stand{12, 6, 40};
    if (!Number(f, "at", at, cx, where, true) || !Number(f, "length", length, cx, where, false) ||
        !ReadVec3(f, "stand", stand, cx, where))
        return false;
    if (length <= 0) return cx.Fail(where, "field 'length' must be above 0 m");
    if (at < 0 || at + length > line.length())
        return cx.Fail(where, "the volumes at " + std::to_string(at) + " and " +
                                  std::to_string(at + length) +
                                  " m must both be on the line, which is " +
                                  std::to_string(line.length()) + " m long");
    // Both volumes stand on the line itself (it may curve between them), under a group at the
    // origin.
    auto volume = [&](const char* n, float s, bool enable) {
        json v = PlacedObject(n, line.At(s), {0, 3, 0});
        v["components"] =
            json::array({json{{"type", "BoxCollider"},
                              {"fields", {{"isTrigger", true}, {"size", json::array({8, 8, 4})}}}},
                         json{{"type", "SpotCameraTrigger"}, {"fields", {{"enable", enable}}}}});
        return v;
    };
    const std::string name = f.value("name", std::string("SpotCamera"));
    json on = volume("SpotOn", at, true);
    on["children"] = json::array(
        {json{{"name", "Stand"}, {"position", json::array({stand.x, stand.y - 3, stand.z})}}});
    on["components"][1]["fields"]["Spot"] = json{{"ref", name + "/SpotOn/Stand"}};
    out = json{{"name", name},
               {"children", json::array({std::move(on), volume("SpotOff", at + length, false)})}};
    return true;
}

// Track-side camera stands: way-point volumes every `every` metres from `from` to `to`, each
// with its stand (`side` metres to the right, `height` up) as its first child.
bool EmitCameraStands(const json& f, const LevelBuilder::Line& line, const std::string& where,
                      Context& cx, json& out) {
    float from = 0, to = line.length(), every = 250, side = 14, height = 6;
    if (!Number(f, "from", from, cx, where, false) || !Number(f, "to", to, cx, where, false) ||
        !Number(f, "every", every, cx, where, false) ||
        !Number(f, "side", side, cx, where, false) ||
        !Number(f, "height", height, cx, where, false))
        return false;
    if (every < 20) return cx.Fail(where, "field 'every' must be at least 20 m");
    out = json{{"name", f.value("name", std::string("CameraStands"))},
               {"components", json::array({json{{"type", "WayPointContainer"}}})},
               {"children", json::array()}};
    int i = 0;
    for (float s = std::max(0.0f, from); s <= std::min(to, line.length()); s += every, ++i) {
        json wp = PlacedObject("WayPoint" + std::to_string(i), line.At(s), {0, 3, 0});
        wp["components"] =
            json::array({json{{"type", "BoxCollider"},
                              {"fields", {{"isTrigger", true}, {"size", json::array({8, 8, 4})}}}},
                         json{{"type", "WayPoint"}}});
        wp["children"] = json::array({json{{"name", "Stand"},
                                           {"position", json::array({side, height - 3, 0})},
                                           {"euler", json::array({10, -60, 0})}}});
        out["children"].push_back(std::move(wp));
    }
    return true;
}

bool EmitScenery(const json& f, const LevelBuilder::Line& line, const std::string& where,
                 Context& cx, json& out) {
    float from = 0, to = line.length(), every = 50, side = 25;
    if (!Number(f, "from", from, cx, where, false) || !Number(f, "to", to, cx, where, false) ||
        !Number(f, "every", every, cx, where, false) || !Number(f, "side", side, cx, where, false))
        return false;
    if (!f.contains("model") || !f["model"].is_string())
        return cx.Fail(where, "field 'model': expected a model asset name such as \"models/tree\"");
    if (every < 5) return cx.Fail(where, "field 'every' must be at least 5 m");
    const std::string model = f["model"].get<std::string>();
    out = json{{"name", f.value("name", std::string("Scenery"))}, {"children", json::array()}};
    if (!MeshExists(model)) return true;
    int i = 0;
    for (float s = std::max(0.0f, from); s <= std::min(to, line.length()); s += every, ++i) {
        const float x = (i % 2 == 0 ? 1.0f : -1.0f) * (side + static_cast<float>((i * 7) % 11));
        json o = PlacedObject(model.substr(model.find_last_of('/') + 1), line.At(s), {x, 0, 0});
        o["components"] = json::array({Renderer(model)});
        out["children"].push_back(std::move(o));
    }
    return true;
}

// ---- track rules -----------------------------------------------------------------------------
// A `speedZone`, `xp`, `signal` or `crossing` feature that lists its own components is placed
// as it stands; without them the builder gives it its trigger volumes, models and handlers.

json TriggerBox(float width, float height, float length) {
    return json{{"type", "BoxCollider"},
                {"fields",
                 {{"isTrigger", true},
                  {"center", json::array({0, height * 0.5f, 0})},
                  {"size", json::array({width, height, length})}}}};
}

// A model child; the object stays (components refer to it) when the model is not in the content.
json ModelChild(const std::string& name, const Vector3& pos, const Vector3& euler,
                const std::string& model) {
    json o = json{{"name", name}, {"position", Vec(pos)}, {"components", json::array()}};
    if (euler.x != 0 || euler.y != 0 || euler.z != 0) o["euler"] = Vec(euler);
    if (MeshExists(model)) o["components"].push_back(Renderer(model));
    return o;
}

// A child of the feature object `parent` standing on the line `ds` metres further on (before
// when negative), in the parent's frame, so it follows the line where it curves.
json OnLineChild(const std::string& name, const json& parent, const LevelBuilder::Line& line,
                 float at, float ds) {
    const Vector3 origin{parent["position"][0].get<float>(), parent["position"][1].get<float>(),
                         parent["position"][2].get<float>()};
    const float heading = parent["euler"][1].get<float>();
    const LevelBuilder::Pose p = line.At(at + ds);
    const Vector3 local = engine::Quaternion::Inverse(engine::Quaternion::Euler({0, heading, 0})) *
                          (p.position - origin);
    return json{{"name", name},
                {"position", Vec(local)},
                {"euler", json::array({0, p.heading - heading, 0})}};
}

bool OwnComponents(const json& f) {
    return f.contains("components");
}

// The default name carries the distance, so that several features of a type on one line keep
// the references to their children apart.
bool RuleObject(const json& f, const LevelBuilder::Line& line, const std::string& where,
                const char* defName, Context& cx, json& out) {
    float at = 0;
    if (!Number(f, "at", at, cx, where, true)) return false;
    return FeatureObject(f, line, where, defName + std::to_string(static_cast<int>(at)), cx, out);
}

bool EmitSpeedZone(const json& f, const LevelBuilder::Line& line, const std::string& where,
                   Context& cx, json& out) {
    if (OwnComponents(f)) return FeatureObject(f, line, where, "SpeedZone", cx, out);
    float limit = 100;
    if (!Number(f, "limit", limit, cx, where, false)) return false;
    if (limit < 5 || limit > 400 || limit != std::floor(limit))
        return cx.Fail(where, "field 'limit' must be a whole speed from 5 to 400");
    if (!RuleObject(f, line, where, "SpeedZone", cx, out)) return false;
    const std::string name = out["name"].get<std::string>();
    out["tag"] = "SpeedZone";
    json board = ModelChild("Board", {4, 0, -10}, {}, "models/speed_sign");
    board["children"] = json::array({json{
        {"name", "Label"},
        // Dark figures centred on the sign's white disc (2.4 m up, its face towards -Z).
        {"position", json::array({0, 2.4, -0.1})},
        {"components", json::array({json{{"type", "TextMesh"},
                                         {"fields",
                                          {{"characterSize", 0.25},
                                           {"anchor", 4},
                                           {"alignment", 1},
                                           {"color", json::array({0.1, 0.1, 0.1, 1})}}}}})}}});
    out["components"] = json::array(
        {TriggerBox(8, 6, 20), json{{"type", "SpeedZone"},
                                    {"fields",
                                     {{"Limit", static_cast<int>(limit)},
                                      {"SpeedText", json{{"ref", name + "/Board/Label"}}},
                                      {"Board", json{{"ref", name + "/Board"}}}}}}});
    out["children"].push_back(std::move(board));
    return true;
}

bool EmitXP(const json& f, const LevelBuilder::Line& line, const std::string& where, Context& cx,
            json& out) {
    if (OwnComponents(f)) return FeatureObject(f, line, where, "XPTrigger", cx, out);
    if (!RuleObject(f, line, where, "XPTrigger", cx, out)) return false;
    out["tag"] = "XPTrigger";
    out["components"] = json::array({TriggerBox(8, 6, 20)});
    return true;
}

// A lamp of the signal head, in its colour.
json Lamp(const char* name, float height, const char* material) {
    json o = ModelChild(name, {3, height, -0.19f}, {}, "models/signal_lamp");
    if (!o["components"].empty()) o["components"][0]["fields"]["material"] = material;
    return o;
}

// A signal beside the line with its red and green lamps, a gate arm raised at 90 degrees and
// the fine trigger 15 m ahead, off until the signal turns red.
bool EmitSignal(const json& f, const LevelBuilder::Line& line, const std::string& where,
                Context& cx, json& out) {
    if (OwnComponents(f)) return FeatureObject(f, line, where, "Signal", cx, out);
    if (!RuleObject(f, line, where, "Signal", cx, out)) return false;
    const std::string name = out["name"].get<std::string>();
    out["components"] = json::array({json{{"type", "Signal"},
                                          {"fields",
                                           {{"RedLight", json{{"ref", name + "/Red"}}},
                                            {"GreenLight", json{{"ref", name + "/Green"}}},
                                            {"FineTrigger", json{{"ref", name + "/Fine"}}},
                                            {"Gate", json{{"ref", name + "/Gate"}}}}}}});
    float at = 0;
    Number(f, "at", at, cx, where, true);
    json fine = OnLineChild("Fine", out, line, at, 15);
    fine["active"] = false;
    fine["components"] = json::array({TriggerBox(8, 6, 10), json{{"type", "FineTrigger"}}});
    for (json& c : json::array(
             {ModelChild("Mast", {3, 0, 0}, {}, "models/signal"),
              Lamp("Red", 4.8f, "materials/lamp_red"), Lamp("Green", 4.0f, "materials/lamp_green"),
              ModelChild("Gate", {4, 1.2f, -3}, {0, 0, 90}, "models/crossing_gate_arm"),
              std::move(fine)}))
        out["children"].push_back(std::move(c));
    std::string err;
    if (!LevelTraffic::SignalTraffic(f, line, err, out)) return cx.Fail(where, err);
    return true;
}

// A level crossing at `at`: gates raised at 90 degrees on both sides, the approach trigger
// `approach` metres before (default 60) that lowers them, and the main horn zone.
bool EmitCrossing(const json& f, const LevelBuilder::Line& line, const std::string& where,
                  Context& cx, json& out) {
    if (OwnComponents(f)) return FeatureObject(f, line, where, "Crossing", cx, out);
    float approach = 60, at = 0;
    if (!Number(f, "approach", approach, cx, where, false) || !Number(f, "at", at, cx, where, true))
        return false;
    if (approach < 20 || approach > 300)
        return cx.Fail(where, "field 'approach' must be 20 to 300 m");
    if (at - approach < 0)
        return cx.Fail(where, "the approach trigger " + std::to_string(approach) +
                                  " m before 'at' is off the start of the line; lower 'approach' "
                                  "or move the crossing further along");
    if (!RuleObject(f, line, where, "Crossing", cx, out)) return false;
    const std::string name = out["name"].get<std::string>();
    out["components"] = json::array({json{
        {"type", "HornZone"},
        {"fields",
         {{"Gate1", json{{"ref", name + "/Gate1"}}}, {"Gate2", json{{"ref", name + "/Gate2"}}}}}}});
    json approachTrigger = OnLineChild("Approach", out, line, at, -approach);
    approachTrigger["components"] =
        json::array({TriggerBox(8, 6, 10), json{{"type", "HornZoneEnebler"}}});
    for (json& c : json::array(
             {ModelChild("Gate1", {4, 1.2f, -4}, {0, 0, 90}, "models/crossing_gate_arm"),
              ModelChild("Gate2", {-4, 1.2f, 4}, {0, 180, 90}, "models/crossing_gate_arm"),
              std::move(approachTrigger),
              json{{"name", "HornZoneMain"},
                   {"components",
                    json::array({TriggerBox(8, 6, 20), json{{"type", "HornZoneMainTrigger"}}})}}}))
        out["children"].push_back(std::move(c));
    std::string err;
    if (!LevelTraffic::CrossingTraffic(f, line, err, out)) return cx.Fail(where, err);
    return true;
}

// ---- crashes and save points ----------------------------------------------------------------
// A `savePoint` without components of its own is a trigger volume over the line that records
// itself as the restart point; a `barricade` is a solid barrier across the line.

bool EmitSavePoint(const json& f, const LevelBuilder::Line& line, const std::string& where,
                   Context& cx, json& out) {
    if (OwnComponents(f)) return FeatureObject(f, line, where, "SavePoint", cx, out);
    if (!RuleObject(f, line, where, "SavePoint", cx, out)) return false;
    out["components"] = json::array({TriggerBox(6, 6, 8), json{{"type", "SavePoint"}}});
    return true;
}

bool EmitBarricade(const json& f, const LevelBuilder::Line& line, const std::string& where,
                   Context& cx, json& out) {
    if (OwnComponents(f)) return FeatureObject(f, line, where, "Barricade", cx, out);
    if (!RuleObject(f, line, where, "Barricade", cx, out)) return false;
    out["components"] = json::array();
    if (MeshExists("models/barricade")) out["components"].push_back(Renderer("models/barricade"));
    out["components"].push_back(json{
        {"type", "BoxCollider"},
        {"fields", {{"size", json::array({3, 2, 0.5f})}, {"center", json::array({0, 1, 0})}}}});
    out["components"].push_back(json{{"type", "Barricade"}});
    return true;
}

// ---- tutorial prompts -------------------------------------------------------------------------
// A `prompt` without components of its own is a trigger volume over the line, `length` metres
// long (default 10), that opens the prompt named by `kind` as the engine passes: a HelpEnabler
// kind (swipe, brake, camera, turn, combo1, combo2, horn, signal), the in-cab brake or turn
// prompt (cabBrake, cabTurn), or `custom`, which hides the objects listed in `disable` and then
// shows those in `enable` (object paths as in scene references).

bool EmitPrompt(const json& f, const LevelBuilder::Line& line, const std::string& where,
                Context& cx, json& out) {
    if (OwnComponents(f)) return FeatureObject(f, line, where, "Prompt", cx, out);
    static const std::map<std::string, int> kHelpTypes = {
        {"swipe", 0},  {"brake", 1},  {"camera", 2}, {"turn", 3},
        {"combo1", 4}, {"combo2", 5}, {"horn", 6},   {"signal", 7}};
    const std::string kind =
        f.contains("kind") && f["kind"].is_string() ? f["kind"].get<std::string>() : "";
    float length = 10;
    if (!Number(f, "length", length, cx, where, false)) return false;
    if (length < 2 || length > 200) return cx.Fail(where, "field 'length' must be 2 to 200 m");
    if (!RuleObject(f, line, where, ("Prompt_" + kind).c_str(), cx, out)) return false;
    json handler;
    if (auto it = kHelpTypes.find(kind); it != kHelpTypes.end()) {
        handler = json{{"type", "HelpEnabler"}, {"fields", {{"Type", it->second}}}};
        if (kind == "combo1")
            handler["fields"]["ComboObj1"] = json{{"ref", "GameManager/Canvas/ComboHelp1"}};
        if (kind == "combo2")
            handler["fields"]["ComboObj2"] = json{{"ref", "GameManager/Canvas/ComboHelp2"}};
    } else if (kind == "cabBrake") {
        handler = json{{"type", "BreakHelpTrigger"}};
    } else if (kind == "cabTurn") {
        handler = json{{"type", "TurnHelpTrigger"}};
    } else if (kind == "custom") {
        json fields = json::object();
        for (auto [key, field] :
             {std::pair{"enable", "objsToEnable"}, std::pair{"disable", "objsToDisable"}}) {
            json refs = json::array();
            if (f.contains(key)) {
                if (!f[key].is_array())
                    return cx.Fail(where, std::string("field '") + key +
                                              "': expected a list of object paths");
                for (const json& path : f[key]) {
                    if (!path.is_string())
                        return cx.Fail(where, std::string("field '") + key +
                                                  "': expected a list of object paths");
                    refs.push_back(json{{"ref", path}});
                }
            }
            fields[field] = std::move(refs);
        }
        handler = json{{"type", "CustomEnabler"}, {"fields", std::move(fields)}};
    } else {
        return cx.Fail(where, "field 'kind': expected one of swipe, brake, camera, turn, combo1, "
                              "combo2, horn, signal, cabBrake, cabTurn, custom");
    }
    out["components"] = json::array({TriggerBox(8, 6, length), std::move(handler)});
    return true;
}

const std::map<std::string, Emitter>& Emitters() {
    static const std::map<std::string, Emitter> table = [] {
        std::map<std::string, Emitter> m;
        auto plain = [](const char* defName) {
            return [defName](const json& f, const LevelBuilder::Line& l, const std::string& w,
                             Context& cx,
                             json& out) { return FeatureObject(f, l, w, defName, cx, out); };
        };
        m["station"] = EmitStation;
        m["spotCamera"] = EmitSpotCamera;
        m["cameraStands"] = EmitCameraStands;
        m["scenery"] = EmitScenery;
        m["speedZone"] = EmitSpeedZone;
        m["xp"] = EmitXP;
        m["signal"] = EmitSignal;
        m["crossing"] = EmitCrossing;
        // Features whose behaviour comes from components named in the route until their
        // rooms give them their own emitters.
        // Own-side emitters for the composite features (levelrun/Level*.cpp).
        auto own = [](auto fn, const char* defName) {
            return [fn, defName](const json& f, const LevelBuilder::Line& l, const std::string& w,
                                 Context& cx, json& out) {
                if (OwnComponents(f)) return FeatureObject(f, l, w, defName, cx, out);
                std::string err;
                return fn(f, l, err, out) || cx.Fail(w, err);
            };
        };
        m["junction"] = own(LevelJunction::Emit, "Junction");
        m["pedestrians"] = own(LevelTraffic::Pedestrians, "People");
        m["cutting"] = own(LevelSetting::Cutting, "Cutting");
        m["bridge"] = own(LevelSetting::Bridge, "Bridge");
        m["ai"] = plain("AITraffic");
        m["savePoint"] = EmitSavePoint;
        m["barricade"] = EmitBarricade;
        m["prompt"] = EmitPrompt;
        m["object"] = plain("Object");
        return m;
    }();
    return table;
}

// ---- the driver's cue ------------------------------------------------------------------------
// The HUD's cue (DriverCue on "GameManager") measures along the line to the stops and speed
// zones; it gets the centre line, every stop zone with its shown name and distance, and every
// speed zone the builder makes.

// "MiddlePlatform" -> "Middle Platform", "Station1" -> "Station 1".
std::string ShownName(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i], p = i ? name[i - 1] : ' ';
        const bool upper = c >= 'A' && c <= 'Z', digit = c >= '0' && c <= '9';
        const bool pLower = p >= 'a' && p <= 'z', pDigit = p >= '0' && p <= '9';
        if (i && ((upper && (pLower || pDigit)) || (digit && !pDigit && p != ' '))) out += ' ';
        out += c;
    }
    return out;
}

json CueSets(const json& route, const LevelBuilder::Line& line) {
    json points = json::array(), zones = json::array(), names = json::array(), at = json::array(),
         limitAt = json::array(), limits = json::array();
    for (size_t i = 0; i < line.samples.size(); i += 2)
        points.push_back(Vec(line.samples[i].position));
    if (line.samples.size() % 2 == 0) points.push_back(Vec(line.samples.back().position));
    if (route.contains("features") && route["features"].is_array())
        for (const json& f : route["features"]) {
            if (!f.is_object() || !f.contains("at") || !f["at"].is_number()) continue;
            const std::string type =
                f.contains("type") && f["type"].is_string() ? f["type"].get<std::string>() : "";
            // Flags of the wrong type are reported by the station emitter itself.
            if (type == "station" && !(f.contains("stop") && f["stop"] == false) &&
                !(f.contains("wrongStation") && f["wrongStation"] == true)) {
                const std::string name = f.contains("name") && f["name"].is_string()
                                             ? f["name"].get<std::string>()
                                             : "Station";
                zones.push_back(json{{"ref", name + "/StopZone"}});
                names.push_back(f.contains("title") && f["title"].is_string()
                                    ? f["title"].get<std::string>()
                                    : ShownName(name));
                at.push_back(f["at"]);
            } else if (type == "speedZone" && !f.contains("components")) {
                limitAt.push_back(f["at"]);
                limits.push_back(
                    f.contains("limit") && f["limit"].is_number() ? f["limit"].get<int>() : 100);
            }
        }
    json sets = json::array();
    for (auto [field, value] : {std::pair{"Line", &points}, std::pair{"StopZones", &zones},
                                std::pair{"StopNames", &names}, std::pair{"StopAt", &at},
                                std::pair{"LimitAt", &limitAt}, std::pair{"Limits", &limits}})
        sets.push_back(json{{"type", "DriverCue"}, {"field", field}, {"value", std::move(*value)}});
    return sets;
}

// ---- trains and the level controller ------------------------------------------------------

bool ReadRoster(Context& cx, json& roster) {
    std::string text;
    if (!engine::Paths::ReadFile(engine::Paths::ContentFile(kRoster), text))
        return cx.Fail("trains",
                       std::string("the train roster ") + kRoster + " is missing from content");
    std::string why;
    if (!engine::JsonReader::Parse(text, kRoster, roster, why)) return cx.Fail("trains", why);
    if (!roster.is_object() || !roster.contains("trains") || !roster["trains"].is_array() ||
        roster["trains"].empty())
        return cx.Fail("trains", std::string(kRoster) +
                                     " must be {\"trains\":[{...}, ...]} with one entry per train");
    const json& list = roster["trains"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& t = list[i];
        const std::string where = std::string(kRoster) + " trains[" + std::to_string(i) + "]";
        if (!t.is_object()) return cx.Fail(where, "expected an object");
        int coaches = 0;
        if (t.contains("coaches") &&
            (!t["coaches"].is_number_integer() || !engine::JsonReader::Int(t["coaches"], coaches) ||
             coaches < 0 || coaches > 20))
            return cx.Fail(where, "field 'coaches': expected a whole number from 0 to 20");
        for (const char* key : {"firstCoach", "coachSpacing"}) {
            float d = 0;
            if (t.contains(key) && (!engine::JsonReader::Float(t[key], d) || d <= 0 || d > 1000))
                return cx.Fail(where, std::string("field '") + key +
                                          "': expected a distance in metres above 0, at most 1000");
        }
        for (const char* key : {"set", "coachSet"})
            if (t.contains(key) && !t[key].is_array())
                return cx.Fail(where, std::string("field '") + key +
                                          "': expected a list of prefab overrides");
        for (const char* key : {"model", "coachModel"})
            if (t.contains(key) && !t[key].is_string())
                return cx.Fail(where,
                               std::string("field '") + key + "': expected a model asset name");
    }
    return true;
}

// `extraSets` are prefab overrides every train gets (references to level objects).
bool TrainObjects(const LevelBuilder::Line& line, float at, const json& extraSets, Context& cx,
                  json& trains, json& refs) {
    // `at` < 0: choose the nearest point where every train fits.
    json roster;
    if (!ReadRoster(cx, roster)) return false;
    if (at < 0) {
        at = 12;
        for (const json& t : roster["trains"])
            if (t.is_object()) {
                const int n = t.value("coaches", 0);
                if (n > 0)
                    at = std::max(at, t.value("firstCoach", 16.0f) +
                                          t.value("coachSpacing", 18.0f) *
                                              (static_cast<float>(n) - 0.5f) +
                                          5);
            }
    }
    if (at + 12 > line.length())
        return cx.Fail("train",
                       "the trains need " + std::to_string(static_cast<int>(std::ceil(at + 12))) +
                           " m of line from its start; lengthen the track or lower train.at");
    const LevelBuilder::Pose pose = line.At(at);
    trains = json{{"name", "Trains"}, {"children", json::array()}};
    refs = json::array();
    for (size_t i = 0; i < roster["trains"].size(); ++i) {
        json& t = roster["trains"][i];
        const std::string where = std::string(kRoster) + " trains[" + std::to_string(i) + "]";
        if (!t.is_object()) return cx.Fail(where, "expected an object");
        const std::string name = "Train" + std::to_string(i + 1);
        // The roster is read for this build only: its values move into the scene, uncopied.
        json sets = t.contains("set") ? std::move(t["set"]) : json::array();
        for (const json& s : extraSets)
            sets.push_back(s);
        json coachSets = t.contains("coachSet") ? std::move(t["coachSet"]) : json::array();
        const std::string model = t.value("model", std::string());
        const std::string coachModel = t.value("coachModel", std::string());
        if (!model.empty() && MeshExists(model))
            sets.push_back({{"path", "Engine/Shell/Model"},
                            {"type", "MeshRenderer"},
                            {"field", "mesh"},
                            {"value", model}});
        if (!coachModel.empty() && MeshExists(coachModel))
            coachSets.push_back({{"path", "Body/Model"},
                                 {"type", "MeshRenderer"},
                                 {"field", "mesh"},
                                 {"value", coachModel}});
        // The pickup camera path shows the door button when it reaches the platform; only the
        // level file can name its "GameManager".
        sets.push_back({{"path", "Engine/PickupPath"},
                        {"type", "CameraPathAnimator"},
                        {"field", "eventTargets"},
                        {"value", json::array({json{{"ref", "GameManager"}}})}});
        json inst = json{{"prefab", kTrainPrefab},
                         {"name", name},
                         {"active", false},
                         {"position", Vec(pose.position)},
                         {"euler", json::array({0, pose.heading, 0})},
                         {"set", std::move(sets)},
                         {"children", json::array()}};
        const int coaches = t.value("coaches", 0);
        const float spacing = t.value("coachSpacing", 18.0f);
        const float first = t.value("firstCoach", 16.0f);
        // Every body must stand on the line, or the train would leave the rails at once.
        const float rear = coaches > 0
                               ? first + spacing * static_cast<float>(coaches - 1) + spacing * 0.5f
                               : 12.0f;
        if (at < rear)
            return cx.Fail("train", "field 'at' (" + std::to_string(at) + " m) leaves the end of " +
                                        name +
                                        " before the start of the line; set it to at least " +
                                        std::to_string(static_cast<int>(std::ceil(rear))) + " m");
        for (int c = 0; c < coaches; ++c) {
            json coach = json{{"prefab", kCoachPrefab},
                              {"name", "Coach" + std::to_string(c + 1)},
                              {"position", json::array({0, 0, -(first + spacing * c)})},
                              {"set", coachSets}};
            inst["children"].push_back(std::move(coach));
        }
        trains["children"].push_back(std::move(inst));
        refs.push_back(json{{"ref", "Trains/" + name}});
    }
    return true;
}

// The way camera tracker on the trains follows the camera stands when the route has both
// the stands and an object named "WayCamera"; elsewhere it stays idle (no sets).
json WayCameraSets(const json& route) {
    json extraSets = json::array();
    if (route.contains("features") && route["features"].is_array() && route.contains("objects") &&
        route["objects"].is_array()) {
        std::string stands;
        for (const json& f : route["features"])
            if (f.is_object() && f.value("type", json()) == "cameraStands")
                stands = f.value("name", std::string("CameraStands"));
        bool camera = false;
        for (const json& o : route["objects"])
            camera = camera || (o.is_object() && o.value("name", json()) == "WayCamera");
        if (!stands.empty() && camera)
            for (auto [field, target] :
                 {std::pair{"WC", stands}, std::pair{"WayCamera", std::string("WayCamera")}})
                extraSets.push_back({{"path", "Engine"},
                                     {"type", "TrainWayProgress"},
                                     {"field", field},
                                     {"value", json{{"ref", target}}}});
    }
    return extraSets;
}

// "GameManager": the level controller with its trains and XP budget; long levels with save
// points offer the save-point panel after a crash.
json GameManagerObject(const json& route, const json& trainRefs) {
    json gm = json{
        {"prefab", kGameManagerPrefab},
        {"name", "GameManager"},
        {"set",
         json::array({json{{"type", "TrainController"}, {"field", "Trains"}, {"value", trainRefs}},
                      json{{"type", "TrainController"},
                           {"field", "maxXP"},
                           {"value", ObjectivesTable::Get().maxXP}}})}};
    if (route.contains("features") && route["features"].is_array())
        for (const json& f : route["features"])
            if (f.is_object() && f.value("type", json()) == "savePoint") {
                gm["components"] = json::array({json{{"type", "SavePanelOffer"}}});
                break;
            }
    return gm;
}

// Scenery keeps clear of spurs, AI crossings, road crossings and bridges.
LevelSetting::ClearRanges SceneryClearRanges(const json& featureList) {
    LevelSetting::ClearRanges clear;
    for (const json& f : featureList) {
        if (!f.is_object() || !f.contains("at") || !f["at"].is_number()) continue;
        const float at = f["at"].get<float>();
        const json type = f.value("type", json());
        if (type == "junction") clear.push_back({at - 10, at + LevelJunction::SpurLength(f) + 10});
        if (type == "signal" && f.contains("ai")) clear.push_back({at + 25, at + 65});
        if (type == "crossing" || type == "bridge") clear.push_back({at - 25, at + 25});
    }
    return clear;
}

// The objects of the route's features, each made by the emitter of its type; false with
// cx.error set at the first malformed or unknown one.
bool FeatureObjects(const json& route, const LevelBuilder::Line& line, Context& cx, json& objects) {
    if (!route.contains("features")) return true;
    const json& features = route["features"];
    if (!features.is_array()) {
        cx.error =
            cx.label + ": features: expected an array of {\"type\":..., \"at\": metres, ...}";
        return false;
    }
    for (size_t i = 0; i < features.size(); ++i) {
        const json& f = features[i];
        const std::string where = "features[" + std::to_string(i) + "]";
        if (!f.is_object() || !f.contains("type") || !f["type"].is_string()) {
            cx.error = cx.label + ": " + where + ": expected an object with a string 'type'";
            return false;
        }
        const std::string type = f["type"].get<std::string>();
        auto it = Emitters().find(type);
        if (it == Emitters().end()) {
            std::string known;
            for (auto& [k, v] : Emitters())
                known += (known.empty() ? "" : ", ") + k;
            cx.error = cx.label + ": " + where + ": unknown feature type '" + type +
                       "' (known: " + known + ")";
            return false;
        }
        json obj;
        if (!it->second(f, line, where + " (" + type + ")", cx, obj)) return false;
        objects.push_back(std::move(obj));
    }
    return true;
}
} // namespace

// ---- poses --------------------------------------------------------------------------------

Vector3 LevelBuilder::Pose::forward() const {
    return {std::sin(heading * kDeg), 0, std::cos(heading * kDeg)};
}
Vector3 LevelBuilder::Pose::right() const {
    return {std::cos(heading * kDeg), 0, -std::sin(heading * kDeg)};
}
engine::Quaternion LevelBuilder::Pose::rotation() const {
    return engine::Quaternion::Euler({0, heading, 0});
}

LevelBuilder::Pose LevelBuilder::Line::At(float s) const {
    if (samples.empty()) return {};
    if (s <= 0) return samples.front();
    if (s >= length()) return samples.back();
    size_t lo = 0, hi = distance.size() - 1;
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (distance[mid] <= s ? lo : hi) = mid;
    }
    const float t = (s - distance[lo]) / (distance[hi] - distance[lo]);
    Pose p;
    p.position = Vector3::LerpUnclamped(samples[lo].position, samples[hi].position, t);
    p.heading = samples[lo].heading + (samples[hi].heading - samples[lo].heading) * t;
    p.grade = samples[hi].grade;
    return p;
}

std::vector<LevelBuilder::Line::GroundSpan>
LevelBuilder::Line::GroundSpans(float every, float overlap, float beyond) const {
    std::vector<GroundSpan> spans;
    if (samples.empty() || every <= 0) return spans;
    // Stretches of one grade: a sample's grade is that of the line leading up to it.
    std::vector<std::pair<float, float>> stretches; // start distance, grade
    for (size_t i = 1; i < samples.size(); ++i)
        if (stretches.empty() || samples[i].grade != stretches.back().second)
            stretches.push_back({distance[i - 1], samples[i].grade});
    if (stretches.empty()) stretches.push_back({0.0f, 0.0f});
    // Where the grade changes, the two tiles overlap too, but where the line tips down over a
    // crest (grade falling) both would rise towards the rails beyond it, so there they overlap
    // no more than lifts them 5 cm (tiles lie 0.45 m below the rails, under the ballast). Both
    // tiles at a change of grade face along the line there, so their ends meet edge to edge
    // whatever the curve.
    auto halfOverlapAt = [&](size_t k) { // at the start of stretch k >= 1
        const float fall = stretches[k - 1].second - stretches[k].second;
        return fall > 0 ? std::min(overlap * 0.5f, 0.05f / fall) : overlap * 0.5f;
    };
    for (size_t k = 0; k < stretches.size(); ++k) {
        const float a = k == 0 ? -beyond : stretches[k].first;
        const float b = k + 1 < stretches.size() ? stretches[k + 1].first : length() + beyond;
        const float back = k == 0 ? 0 : halfOverlapAt(k);
        const float ahead = k + 1 < stretches.size() ? halfOverlapAt(k + 1) : 0;
        const int n = std::max(1, static_cast<int>(std::ceil((b - a) / every)));
        const float piece = (b - a) / static_cast<float>(n);
        for (int j = 0; j < n; ++j) {
            const float from = a + piece * static_cast<float>(j) - (j > 0 ? overlap * 0.5f : back);
            const float to =
                a + piece * static_cast<float>(j + 1) + (j + 1 < n ? overlap * 0.5f : ahead);
            const float facing = j == 0 && k > 0                          ? a
                                 : j + 1 == n && k + 1 < stretches.size() ? b
                                                                          : (from + to) * 0.5f;
            spans.push_back({(from + to) * 0.5f, to - from, stretches[k].second, facing});
        }
    }
    return spans;
}

// ---- building -----------------------------------------------------------------------------

bool LevelBuilder::BuildLine(const std::string& text, const std::string& label, Line& line,
                             std::string& error) {
    Context cx{label, {}};
    json route;
    if (!engine::JsonReader::Parse(text, label, route, error)) return false;
    if (!route.is_object()) {
        error = label + ": expected a JSON object {\"track\": [...], ...}";
        return false;
    }
    try {
        if (!BuildLineFrom(route, cx, line)) {
            error = cx.error;
            return false;
        }
    } catch (const std::exception& e) {
        error = label + ": a value has the wrong type (" + e.what() + ")";
        return false;
    }
    return true;
}

bool LevelBuilder::Build(const std::string& text, const std::string& label, std::string& sceneJson,
                         std::string& error) {
    json scene;
    if (!BuildDocument(text, label, scene, error)) {
        sceneJson.clear();
        return false;
    }
    sceneJson = scene.dump(-1, ' ', false, json::error_handler_t::replace);
    return true;
}

bool LevelBuilder::BuildDocument(const std::string& text, const std::string& label,
                                 nlohmann::json& scene, std::string& error) {
    // A value of an unexpected type deep in a route (for example a name that is a number)
    // must stop the load with a message, never escape as an exception.
    try {
        return BuildRouteDocument(text, label, scene, error);
    } catch (const std::exception& e) {
        error = label + ": a value has the wrong type (" + e.what() +
                "); check the route against docs/content.md";
        scene = nullptr;
        return false;
    }
}

bool LevelBuilder::BuildRoute(const std::string& text, const std::string& label,
                              std::string& sceneJson, std::string& error) {
    json scene;
    if (!BuildRouteDocument(text, label, scene, error)) return false;
    sceneJson = scene.dump(-1, ' ', false, json::error_handler_t::replace);
    return true;
}

bool LevelBuilder::BuildRouteDocument(const std::string& text, const std::string& label,
                                      nlohmann::json& scene, std::string& error) {
    Context cx{label, {}};
    json route;
    if (!engine::JsonReader::Parse(text, label, route, error)) return false;
    if (!route.is_object()) {
        error = label + ": expected a JSON object {\"track\": [...], ...}";
        return false;
    }
    Line line;
    if (!BuildLineFrom(route, cx, line)) {
        error = cx.error;
        return false;
    }
    json objects = json::array();
    // The level's texts follow the player's language, also when a level is opened directly:
    // the text table (the first copy of the run survives scene loads; a later one goes) and
    // the language service come first, before any text asks for its words.
    objects.push_back(
        json{{"name", "TextReader"}, {"components", json::array({json{{"type", "TextReader"}}})}});
    objects.push_back(json{{"name", "LanguageHandler"},
                           {"components", json::array({json{{"type", "LanguageHandler"}}})}});

    // The trains' roots stand `train.at` metres along the line; by default the longest
    // train just fits behind that point.
    float trainAt = -1;
    if (route.contains("train")) {
        if (!route["train"].is_object() ||
            !Number(route["train"], "at", trainAt, cx, "train", false)) {
            error = cx.error.empty() ? label + ": train: expected {\"at\": metres}" : cx.error;
            return false;
        }
    }
    const json extraSets = WayCameraSets(route);
    json trains, refs;
    if (!TrainObjects(line, trainAt, extraSets, cx, trains, refs)) {
        error = cx.error;
        return false;
    }
    // The driver's cue measures along this line to the route's stops and speed zones.
    json gm = GameManagerObject(route, refs);
    for (json& c : CueSets(route, line))
        gm["set"].push_back(std::move(c));
    objects.push_back(std::move(gm));
    objects.push_back(std::move(trains));
    const json noFeatures = json::array();
    const json& featureList =
        route.contains("features") && route["features"].is_array() ? route["features"] : noFeatures;
    objects.push_back(TrackObjects(line, LevelJunction::Breaks(featureList)));
    if (route.value("ground", true) && !LevelSetting::HasScenery(route))
        objects.push_back(GroundObjects(line));
    {
        const LevelSetting::ClearRanges clear = SceneryClearRanges(featureList);
        std::string err;
        if (!LevelSetting::Emit(route, line, clear, err, objects)) {
            error = label + ": " + err;
            return false;
        }
    }

    if (!FeatureObjects(route, line, cx, objects)) {
        error = cx.error;
        return false;
    }
    if (route.contains("objects")) {
        if (!route["objects"].is_array()) {
            error = label + ": objects: expected an array of scene objects";
            return false;
        }
        for (json& o : route["objects"])
            objects.push_back(std::move(o));
    }
    scene = json::object();
    scene["objects"] = std::move(objects);
    return true;
}

bool LevelBuilder::BuildFile(const std::string& rel, std::string& sceneJson, std::string& error) {
    json scene;
    if (!BuildFileDocument(rel, scene, error)) return false;
    sceneJson = scene.dump(-1, ' ', false, json::error_handler_t::replace);
    return true;
}

bool LevelBuilder::BuildFileDocument(const std::string& rel, nlohmann::json& scene,
                                     std::string& error) {
    std::string text;
    if (!engine::Paths::ReadFile(engine::Paths::ContentFile(rel), text)) {
        error = "route file not found under the content folder " + engine::Paths::content();
        return false;
    }
    std::string err;
    if (!BuildDocument(text, rel, scene, err)) {
        // The scene loader prefixes the file name already.
        error = err.rfind(rel + ": ", 0) == 0 ? err.substr(rel.size() + 2) : err;
        return false;
    }
    return true;
}

namespace {
const bool registered = [] {
    engine::SceneManager::RegisterSceneSource(
        ".route.json", [](const std::string& path, std::string& out, std::string& err) {
            return LevelBuilder::BuildFile(path, out, err);
        });
    // Scene loads take the built document as it is (found before the text form).
    engine::SceneManager::RegisterSceneDocumentSource(
        ".route.json", [](const std::string& path, nlohmann::json& out, std::string& err) {
            return LevelBuilder::BuildFileDocument(path, out, err);
        });
    return true;
}();
} // namespace
