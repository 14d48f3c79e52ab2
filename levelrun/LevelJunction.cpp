#include "levelrun/LevelJunction.h"

#include "levelrun/RouteJson.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;
using route::json;

namespace LevelJunction {

namespace {
constexpr float kSpurRadius = 260; // metres: the spur's turn out of the line
constexpr float kSpurAngle = 9;    // degrees
// The junction volume covers the approach from the arrow to the points: a request made anywhere
// there (a slider held for a moment, a key) sets the points, not only one held at the last
// 45 m. Where the line before the points is not straight the volume keeps to its last 45 m.
constexpr float kShortVolume = 45;
// The turn slider appears this far before the arrow (the level-2 turn tip comes 150 m before
// it and points at the slider) and goes again this far past the points on the line.
constexpr float kSliderLead = 170;
constexpr float kSliderTail = 70;
const char* const kSliderPath = "GameManager/Canvas/UIControlles/TurnSlider";

std::string NameOf(const json& f) {
    if (f.contains("name") && f["name"].is_string()) return f["name"].get<std::string>();
    return "Junction" + std::to_string(static_cast<int>(f.value("at", 0.0f)));
}

// A point of the spur `s` metres from the points, in the junction's frame; `sign` +1 right.
Vector3 SpurPoint(float s, float sign, float& heading) {
    const float arc = kSpurRadius * kSpurAngle * 3.14159265f / 180.0f;
    const float th = std::min(s, arc) / kSpurRadius;
    Vector3 p{sign * kSpurRadius * (1 - std::cos(th)), 0, kSpurRadius * std::sin(th)};
    if (s > arc) p += Vector3(sign * std::sin(th), 0, std::cos(th)) * (s - arc);
    heading = sign * th * 180.0f / 3.14159265f;
    return p;
}

json Box(const char* name, const Vector3& pos, float heading, const json& component,
         float length = 10) {
    return json{{"name", name},
                {"position", route::Vec(pos)},
                {"euler", json::array({0, heading, 0})},
                {"components", json::array({route::TriggerBox(8, 6, length), component})}};
}

} // namespace

std::vector<Break> Breaks(const json& features) {
    std::vector<Break> out;
    if (!features.is_array()) return out;
    for (const json& f : features)
        if (f.is_object() && f.value("type", json()) == "junction" && !f.contains("components") &&
            f.contains("at") && f["at"].is_number())
            out.push_back({f["at"].get<float>(), NameOf(f)});
    return out;
}

json MainBed() {
    // Deep under the ground, where nothing touches it: only its enabled state matters.
    return json{{"name", "Bed"},
                {"position", json::array({0, -20, 0})},
                {"components", json::array({route::SolidBox({1, 0.2f, 1})})}};
}

float SpurLength(const json& f) {
    return std::clamp(f.value("length", 220.0f), 80.0f, 600.0f);
}

bool Emit(const json& f, const LevelBuilder::Line& line, std::string& error, json& out) {
    const std::string name = NameOf(f);
    const float at = f.value("at", -1.0f);
    const float arrow = f.value("arrow", 150.0f);
    const std::string side = f.value("spur", std::string("right"));
    if (side != "left" && side != "right") {
        error = "field 'spur': expected \"left\" or \"right\" (the side the siding leaves on)";
        return false;
    }
    const float length = SpurLength(f);
    if (at - arrow < 0 || at + 120 > line.length()) {
        error = "the arrow " + std::to_string(static_cast<int>(arrow)) +
                " m before the points and 120 m of line after them must be on the line";
        return false;
    }
    const float sign = side == "right" ? 1.0f : -1.0f;
    const LevelBuilder::Pose p = line.At(at);
    out = route::Placed(name, p, {0, 0, 0});
    // The points start set for the spur: the driver switches to the line.
    const bool mainIsLeft = side == "right";
    const float straightFor =
        std::abs(line.At(at - arrow).heading - p.heading) < 0.5f ? arrow : kShortVolume;
    const float volumeLength = std::max(kShortVolume, straightFor);
    json volume = json{{"type", "BoxCollider"},
                       {"fields",
                        {{"isTrigger", true},
                         {"center", json::array({0, 3, -volumeLength * 0.5f + 2})},
                         {"size", json::array({8, 6, volumeLength})}}}};
    const json mainRef = json{{"ref", "Track/" + name + "Main"}};
    const json spurRef = json{{"ref", name + "/Spur"}};
    out["components"] = json::array({volume, json{{"type", "TurnManager"},
                                                  {"fields",
                                                   {{"LeftTrack", mainIsLeft ? mainRef : spurRef},
                                                    {"RightTrack", mainIsLeft ? spurRef : mainRef},
                                                    {"DefaultLeft", !mainIsLeft},
                                                    {"TargetisLeft", mainIsLeft}}}}});

    // The spur: a gentle turn out of the line, then straight to the barricade and buffer stop.
    json spur = json{{"name", "Spur"}, {"children", json::array()}};
    json points = json::array();
    std::vector<Vector3> rails;
    float h = 0;
    for (float s = 0; s <= length + 0.01f; s += 5) {
        const Vector3 q = SpurPoint(s, sign, h);
        points.push_back(route::Vec(q));
        if (static_cast<int>(s) % 10 == 0) rails.push_back(q);
    }
    spur["components"] =
        json::array({json{{"type", "TrackPiece"}, {"fields", {{"points", points}}}}});
    spur["children"].push_back(MainBed());
    route::RailModels(spur, rails);
    float bh = 0;
    const Vector3 bar = SpurPoint(length - 25, sign, bh);
    json barricade = json{{"name", "Barricade"},
                          {"position", route::Vec(bar)},
                          {"euler", json::array({0, bh, 0})},
                          {"components", json::array()}};
    route::AddRenderer(barricade, "models/barricade");
    barricade["components"].push_back(route::SolidBox({3, 2, 0.5f}, {0, 1, 0}));
    barricade["components"].push_back(json{{"type", "Barricade"}});
    json buffer = json{{"name", "BufferStop"},
                       {"position", route::Vec(SpurPoint(length, sign, bh))},
                       {"euler", json::array({0, bh, 0})},
                       {"components", json::array()}};
    route::AddRenderer(buffer, "models/buffer_stop");
    json spurReset = Box("SpurReset", SpurPoint(50, sign, bh), bh, json{{"type", "TurnReset"}});
    out["children"] = json::array({spur, barricade, buffer, spurReset});

    // On the line, in the junction's frame: the arrow and its sign before the points, the
    // lever reset and the customizer after them.
    const auto onLine = [&](float ds, float& heading) {
        const LevelBuilder::Pose q = line.At(at + ds);
        heading = q.heading - p.heading;
        return route::Local(q.position, p.position, p.heading);
    };
    float ah = 0;
    json arrowBox = Box("Arrow", onLine(-arrow, ah), ah,
                        json{{"type", "TurnIndicator"}, {"fields", {{"isLeft", mainIsLeft}}}});
    json sign_ = json{{"name", "Sign"},
                      {"position", json::array({mainIsLeft ? -3.5 : 3.5, 2.5, 0})},
                      {"scale", json::array({mainIsLeft ? -1 : 1, 1, 1})},
                      {"components", json::array()}};
    route::AddRenderer(sign_, "models/arrow");
    arrowBox["children"] = json::array({sign_});
    out["children"].push_back(arrowBox);
    // The on-screen turn slider, shown while this junction is ahead. After a crash on the spur
    // it stays, for the restart before the points.
    const json slider = json::array({json{{"ref", kSliderPath}}});
    float sh = 0;
    out["children"].push_back(
        Box("ShowTurnSlider", onLine(std::max(-at + 5, -arrow - kSliderLead), sh), sh,
            json{{"type", "CustomEnabler"}, {"fields", {{"objsToEnable", slider}}}}));
    out["children"].push_back(
        Box("HideTurnSlider", onLine(kSliderTail, sh), sh,
            json{{"type", "CustomEnabler"}, {"fields", {{"objsToDisable", slider}}}}));
    float rh = 0;
    out["children"].push_back(Box("MainReset", onLine(60, rh), rh, json{{"type", "TurnReset"}}));
    // Behind the train the spur is taken out and its mouth closed off.
    json closed = json{{"name", "SpurClosed"},
                       {"active", false},
                       {"position", route::Vec(SpurPoint(14, sign, bh))},
                       {"euler", json::array({0, bh, 0})},
                       {"components", json::array()}};
    route::AddRenderer(closed, "models/barricade");
    out["children"].push_back(closed);
    float ch = 0;
    out["children"].push_back(
        Box("CloseSpur", onLine(100, ch), ch,
            json{{"type", "TrackCustomizer"},
                 {"fields",
                  {{"TracksToDisable", json::array({json{{"ref", name + "/Spur"}}})},
                   {"TracksToEnable", json::array({json{{"ref", name + "/SpurClosed"}}})}}}}));
    return true;
}

} // namespace LevelJunction
