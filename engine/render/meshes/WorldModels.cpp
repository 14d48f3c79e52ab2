// Track, stations, signals, crossings, road traffic, people, trees, buildings and terrain.
#include "engine/render/meshes/ModelLibrary.h"
#include "engine/render/meshes/ModelParts.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

using namespace parts;

namespace {

constexpr float kGauge = 1.435f;
const Color kRail = Rgb(120, 112, 104);
const Color kSleeper = Rgb(96, 72, 52);
const Color kBallast = Rgb(128, 122, 112);

/// Track along a centre line (points at rail-top height): ballast, sleepers every 0.65 m, two
/// rails. The centre line is sampled every metre or so.
void TrackAlong(MeshBuilder& b, const std::vector<Vector3>& line) {
    // Ballast bed below rail top (rail 0.17 m + sleeper 0.15 m).
    const Vector2 bed[] = {{-2.1f, -0.62f}, {-1.5f, -0.32f}, {1.5f, -0.32f}, {2.1f, -0.62f}};
    b.SetColor(kBallast).Sweep(bed, line, false);
    // Sleepers at even spacing along the polyline.
    b.SetColor(kSleeper);
    float carry = 0.3f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Vector3 a = line[i], c = line[i + 1];
        float seg = Vector3::Distance(a, c);
        Vector3 dir = (c - a) / std::max(seg, 1e-4f);
        float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
        float d = carry;
        for (; d < seg; d += 0.65f) {
            Vector3 p = a + dir * d;
            b.Push({p.x, p.y - 0.245f, p.z}, {0, yaw, 0});
            b.Box({0, 0, 0}, {2.5f, 0.15f, 0.24f});
            b.Pop();
        }
        carry = d - seg;
    }
    // Rails: a flat-bottomed profile (head, web, foot).
    const Vector2 rail[] = {{-0.075f, -0.17f}, {0.075f, -0.17f},  {0.075f, -0.155f},
                            {0.012f, -0.14f},  {0.012f, -0.04f},  {0.036f, -0.035f},
                            {0.036f, 0.0f},    {-0.036f, 0.0f},   {-0.036f, -0.035f},
                            {-0.012f, -0.04f}, {-0.012f, -0.14f}, {-0.075f, -0.155f}};
    b.SetColor(kRail);
    for (float s : {-1.0f, 1.0f}) {
        Vector2 r[12];
        for (int i = 0; i < 12; ++i)
            r[i] = {rail[i].x + s * (kGauge * 0.5f + 0.036f), rail[i].y};
        b.Sweep(r, line, true);
    }
}

std::vector<Vector3> Straight(float len) {
    std::vector<Vector3> l;
    int n = std::max(1, static_cast<int>(std::ceil(len / 10.0f)));
    for (int i = 0; i <= n; ++i)
        l.push_back({0, 0, len * i / n});
    return l;
}

/// An arc starting at the origin heading +Z, turning right (+1) or left (-1).
std::vector<Vector3> Arc(float radius, float degrees, float side) {
    std::vector<Vector3> l;
    int n = std::max(2, static_cast<int>(std::ceil(degrees / 2.0f)));
    for (int i = 0; i <= n; ++i) {
        float a = degrees * Mathf::Deg2Rad * i / n;
        l.push_back({side * radius * (1 - std::cos(a)), 0, radius * std::sin(a)});
    }
    return l;
}

void Tree(MeshBuilder& b, float h, bool round, const Color& leaf) {
    b.SetColor(Rgb(96, 70, 46))
        .Cylinder({0, h * 0.2f, 0}, h * 0.05f, h * 0.4f, MeshBuilder::Axis::Y, 6);
    b.SetColor(leaf);
    if (round) {
        b.Sphere({0, h * 0.62f, 0}, h * 0.3f, 7);
    } else {
        b.Cone({0, h * 0.25f, 0}, h * 0.28f, 0, h * 0.45f, MeshBuilder::Axis::Y, 7);
        b.Cone({0, h * 0.55f, 0}, h * 0.2f, 0, h * 0.45f, MeshBuilder::Axis::Y, 7);
    }
}

void House(MeshBuilder& b, float w, float d, float h, const Color& wall, const Color& roof) {
    b.SetColor(wall).Box({0, h * 0.5f, 0}, {w, h, d});
    b.SetColor(roof);
    b.Push({0, h, 0}, {0, 90, 0});
    const Vector2 gable[] = {{-d * 0.5f - 0.3f, 0}, {0, w * 0.35f}, {d * 0.5f + 0.3f, 0}};
    b.Prism(gable, -w * 0.5f - 0.3f, w * 0.5f + 0.3f);
    b.Pop();
    b.SetColor(Rgb(60, 74, 92));
    int cols = std::max(1, static_cast<int>(w / 3));
    int rows = std::max(1, static_cast<int>(h / 3));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            float x = -w * 0.5f + w * (c + 0.5f) / cols;
            float y = 1.6f + r * 3.0f;
            b.Box({x, y, -d * 0.5f - 0.02f}, {1.0f, 1.2f, 0.05f});
            b.Box({x, y, d * 0.5f + 0.02f}, {1.0f, 1.2f, 0.05f});
        }
    b.SetColor(Rgb(90, 60, 40)).Box({0, 1.1f, -d * 0.5f - 0.03f}, {1.1f, 2.2f, 0.06f});
}

void Car(MeshBuilder& b, const Color& body) {
    b.SetColor(body).Box({0, 0.65f, 0}, {1.8f, 0.7f, 4.3f});
    SideProfile(b, {{-1.6f, 1.0f}, {1.0f, 1.0f}, {0.4f, 1.5f}, {-1.2f, 1.5f}}, -0.82f, 0.82f);
    b.SetColor(Rgb(40, 52, 66));
    SideProfile(b, {{-1.5f, 1.02f}, {0.95f, 1.02f}, {0.38f, 1.45f}, {-1.15f, 1.45f}}, -0.84f,
                0.84f);
    b.SetColor(Rgb(24, 24, 24));
    for (float z : {-1.35f, 1.35f})
        for (float x : {-0.8f, 0.8f})
            b.Cylinder({x, 0.33f, z}, 0.33f, 0.22f, MeshBuilder::Axis::X, 10);
    b.SetColor(Rgb(255, 250, 220));
    for (float x : {-0.6f, 0.6f})
        b.Box({x, 0.75f, 2.16f}, {0.3f, 0.12f, 0.04f});
    b.SetColor(Rgb(200, 20, 20));
    for (float x : {-0.6f, 0.6f})
        b.Box({x, 0.75f, -2.16f}, {0.3f, 0.12f, 0.04f});
}

void Person(MeshBuilder& b, const Color& shirt, const Color& trousers) {
    b.SetColor(trousers);
    for (float x : {-0.11f, 0.11f})
        b.Box({x, 0.42f, 0}, {0.16f, 0.84f, 0.2f});
    b.SetColor(shirt).Box({0, 1.15f, 0}, {0.46f, 0.62f, 0.26f});
    for (float x : {-0.3f, 0.3f})
        b.Box({x, 1.12f, 0}, {0.12f, 0.6f, 0.14f});
    b.SetColor(Rgb(230, 190, 160)).Box({0, 1.58f, 0}, {0.24f, 0.26f, 0.24f});
    b.SetColor(Rgb(60, 40, 30)).Box({0, 1.73f, -0.02f}, {0.26f, 0.06f, 0.26f});
}

const bool kRegistered = [] {
    ModelLibrary::Register("models/track_straight",
                           [](MeshBuilder& b) { TrackAlong(b, Straight(10)); });
    ModelLibrary::Register("models/track_straight_50",
                           [](MeshBuilder& b) { TrackAlong(b, Straight(50)); });
    ModelLibrary::Register("models/track_curve_left",
                           [](MeshBuilder& b) { TrackAlong(b, Arc(200, 15, -1)); });
    ModelLibrary::Register("models/track_curve_right",
                           [](MeshBuilder& b) { TrackAlong(b, Arc(200, 15, 1)); });
    ModelLibrary::Register("models/track_switch_left", [](MeshBuilder& b) {
        TrackAlong(b, Straight(30));
        TrackAlong(b, Arc(190, 9, -1));
    });
    ModelLibrary::Register("models/track_switch_right", [](MeshBuilder& b) {
        TrackAlong(b, Straight(30));
        TrackAlong(b, Arc(190, 9, 1));
    });
    ModelLibrary::Register("models/buffer_stop", [](MeshBuilder& b) {
        b.SetColor(Rgb(200, 40, 30)).Box({0, 0.6f, 0}, {2.2f, 0.5f, 0.6f});
        b.SetColor(Rgb(60, 60, 60)).Box({0, 0.3f, -0.8f}, {1.6f, 0.6f, 1.6f});
        b.SetColor(Rgb(240, 240, 240)).Box({0, 0.6f, 0.31f}, {0.8f, 0.2f, 0.02f});
    });
    // Platform: 60 m along Z (centred), 4 m wide on +X beginning 1.7 m from the track centre.
    ModelLibrary::Register("models/platform", [](MeshBuilder& b) {
        b.SetColor(Rgb(170, 166, 158)).Box({3.7f, 0.45f, 0}, {4.0f, 1.1f, 60});
        b.SetColor(Rgb(240, 200, 40)).Box({1.95f, 1.005f, 0}, {0.3f, 0.02f, 60});
        b.SetColor(Rgb(120, 116, 110)).Box({1.72f, 0.45f, 0}, {0.06f, 1.1f, 60});
        for (float z : {-20.0f, 0.0f, 20.0f}) { // benches
            b.SetColor(Rgb(110, 70, 40)).Box({4.6f, 1.45f, z}, {0.5f, 0.08f, 2.0f});
            b.SetColor(Rgb(60, 60, 60)).Box({4.6f, 1.22f, z}, {0.4f, 0.4f, 0.1f});
        }
        b.SetColor(Rgb(60, 60, 64));
        for (float z = -25; z <= 25; z += 12.5f)
            b.Cylinder({5.3f, 2.5f, z}, 0.08f, 3.0f, MeshBuilder::Axis::Y, 6);
        b.SetColor(Rgb(110, 40, 40)).Box({4.3f, 4.05f, 0}, {3.6f, 0.15f, 54});
    });
    ModelLibrary::Register("models/station_building", [](MeshBuilder& b) {
        House(b, 16, 8, 5, Rgb(200, 180, 150), Rgb(130, 50, 40));
        b.SetColor(Rgb(30, 60, 120)).Box({0, 5.6f, -4.1f}, {5, 0.9f, 0.1f}); // name board
    });
    ModelLibrary::Register("models/building", [](MeshBuilder& b) {
        House(b, 9, 7, 6, Rgb(222, 214, 196), Rgb(150, 60, 48));
    });
    ModelLibrary::Register("models/building_tall", [](MeshBuilder& b) {
        b.SetColor(Rgb(180, 184, 190)).Box({0, 9, 0}, {12, 18, 10});
        b.SetColor(Rgb(70, 86, 110));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                for (float s : {-1.0f, 1.0f})
                    b.Box({-4.5f + c * 3.0f, 2 + r * 3.4f, s * 5.02f}, {1.6f, 1.6f, 0.05f});
        b.SetColor(Rgb(100, 100, 104)).Box({0, 18.2f, 0}, {12.4f, 0.4f, 10.4f});
    });
    ModelLibrary::Register("models/signal", [](MeshBuilder& b) {
        b.SetColor(Rgb(70, 70, 74)).Cylinder({0, 2.2f, 0}, 0.09f, 4.4f, MeshBuilder::Axis::Y, 8);
        b.SetColor(Rgb(20, 20, 22)).Box({0, 4.4f, 0}, {0.5f, 1.4f, 0.35f});
        b.Box({0, 0.1f, 0}, {0.6f, 0.2f, 0.6f});
        const Color lamps[3] = {Rgb(60, 200, 70), Rgb(240, 180, 30), Rgb(230, 40, 30)};
        for (int i = 0; i < 3; ++i) {
            b.SetColor(lamps[i] * 0.35f)
                .Cylinder({0, 4.0f + i * 0.4f, -0.19f}, 0.12f, 0.04f, MeshBuilder::Axis::Z, 10);
        }
    });
    // A lamp disc (seen from both faces); tint its material red, yellow or green.
    ModelLibrary::Register("models/signal_lamp", [](MeshBuilder& b) {
        b.SetColor(Color::white()).Cylinder({0, 0, 0}, 0.13f, 0.03f, MeshBuilder::Axis::Z, 12);
    });
    ModelLibrary::Register("models/crossing_gate", [](MeshBuilder& b) {
        b.SetColor(Rgb(230, 230, 230)).Box({0, 0.6f, 0}, {0.35f, 1.2f, 0.35f});
        b.SetColor(Rgb(60, 60, 60)).Box({0, 1.25f, 0}, {0.45f, 0.15f, 0.45f});
        b.SetColor(Rgb(200, 30, 30))
            .Cylinder({0, 1.9f, 0.0f}, 0.14f, 0.06f, MeshBuilder::Axis::Z, 10);
        b.Cylinder({0, 1.9f, 0.0f}, 0.14f, 0.06f, MeshBuilder::Axis::Z, 10);
        b.SetColor(Rgb(70, 70, 74)).Cylinder({0, 1.9f, 0}, 0.05f, 1.2f, MeshBuilder::Axis::Y, 6);
    });
    // The boom: 7 m along +X from its pivot at the origin, red and white stripes.
    ModelLibrary::Register("models/crossing_gate_arm", [](MeshBuilder& b) {
        for (int i = 0; i < 7; ++i)
            b.SetColor(i % 2 ? Rgb(240, 240, 240) : Rgb(210, 30, 30))
                .Box({i + 0.5f, 0, 0}, {1.0f, 0.12f, 0.08f});
        b.SetColor(Rgb(60, 60, 60)).Box({-0.5f, 0, 0}, {0.6f, 0.3f, 0.2f}); // counterweight
    });
    ModelLibrary::Register("models/barricade", [](MeshBuilder& b) {
        for (float x : {-1.4f, 1.4f})
            b.SetColor(Rgb(60, 60, 60)).Box({x, 0.5f, 0}, {0.12f, 1.0f, 0.5f});
        for (int i = 0; i < 6; ++i)
            b.SetColor(i % 2 ? Rgb(240, 240, 240) : Rgb(220, 40, 30))
                .Box({-1.25f + i * 0.5f, 0.8f, 0}, {0.5f, 0.35f, 0.08f});
    });
    ModelLibrary::Register("models/speed_sign", [](MeshBuilder& b) {
        b.SetColor(Rgb(90, 90, 90)).Cylinder({0, 1.2f, 0}, 0.05f, 2.4f, MeshBuilder::Axis::Y, 6);
        b.SetColor(Rgb(220, 30, 30))
            .Cylinder({0, 2.4f, -0.04f}, 0.42f, 0.05f, MeshBuilder::Axis::Z, 16);
        b.SetColor(Rgb(250, 250, 250))
            .Cylinder({0, 2.4f, -0.075f}, 0.33f, 0.02f, MeshBuilder::Axis::Z, 16);
    });
    // An arrow pointing +X (flip its scale for left), for junction announcements.
    ModelLibrary::Register("models/arrow", [](MeshBuilder& b) {
        const Vector2 arrow[] = {{-1, -0.25f}, {0.2f, -0.25f}, {0.2f, -0.6f}, {1, 0},
                                 {0.2f, 0.6f}, {0.2f, 0.25f},  {-1, 0.25f}};
        b.SetColor(Rgb(250, 210, 30)).Prism(arrow, -0.05f, 0.05f);
    });
    ModelLibrary::Register("models/car", [](MeshBuilder& b) { Car(b, Rgb(40, 90, 180)); });
    ModelLibrary::Register("models/car_red", [](MeshBuilder& b) { Car(b, Rgb(190, 40, 36)); });
    ModelLibrary::Register("models/car_white", [](MeshBuilder& b) { Car(b, Rgb(230, 230, 226)); });
    ModelLibrary::Register("models/truck", [](MeshBuilder& b) {
        b.SetColor(Rgb(220, 220, 220)).Box({0, 1.9f, -1.2f}, {2.4f, 2.8f, 6.5f});
        b.SetColor(Rgb(30, 100, 60)).Box({0, 1.5f, 3.0f}, {2.3f, 2.0f, 1.8f});
        b.SetColor(Rgb(40, 52, 66)).Box({0, 1.9f, 3.91f}, {2.0f, 0.7f, 0.04f});
        b.SetColor(Rgb(24, 24, 24));
        for (float z : {-3.2f, -1.8f, 3.0f})
            for (float x : {-1.0f, 1.0f})
                b.Cylinder({x, 0.45f, z}, 0.45f, 0.3f, MeshBuilder::Axis::X, 10);
    });
    ModelLibrary::Register("models/bus", [](MeshBuilder& b) {
        b.SetColor(Rgb(240, 190, 30)).Box({0, 1.75f, 0}, {2.5f, 2.7f, 11});
        Windows(b, 1.25f, 1.9f, 2.7f, -5, 4.8f, 6, Rgb(40, 52, 66), 0.2f);
        b.SetColor(Rgb(40, 52, 66)).Box({0, 2.1f, 5.51f}, {2.2f, 1.2f, 0.04f});
        b.SetColor(Rgb(24, 24, 24));
        for (float z : {-3.5f, 3.5f})
            for (float x : {-1.1f, 1.1f})
                b.Cylinder({x, 0.5f, z}, 0.5f, 0.3f, MeshBuilder::Axis::X, 10);
    });
    ModelLibrary::Register("models/pedestrian",
                           [](MeshBuilder& b) { Person(b, Rgb(60, 110, 190), Rgb(50, 50, 60)); });
    ModelLibrary::Register("models/pedestrian2",
                           [](MeshBuilder& b) { Person(b, Rgb(200, 60, 60), Rgb(70, 60, 50)); });
    ModelLibrary::Register("models/pedestrian3",
                           [](MeshBuilder& b) { Person(b, Rgb(240, 200, 60), Rgb(40, 60, 90)); });
    ModelLibrary::Register("models/tree",
                           [](MeshBuilder& b) { Tree(b, 7, false, Rgb(46, 110, 50)); });
    ModelLibrary::Register("models/tree_round",
                           [](MeshBuilder& b) { Tree(b, 6, true, Rgb(80, 140, 50)); });
    // 100 m x 100 m of grass centred on the origin, with gentle colour variation.
    ModelLibrary::Register("models/terrain_tile", [](MeshBuilder& b) {
        const int n = 10;
        const float s = 10.0f;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                float v =
                    0.5f + 0.5f * std::sin(i * 1.7f + j * 2.3f) * std::cos(i * 0.9f - j * 1.1f);
                b.SetColor(Color::Lerp(Rgb(88, 140, 60), Rgb(112, 156, 70), v));
                float x = -50 + i * s, z = -50 + j * s;
                b.Quad({x, 0, z}, {x, 0, z + s}, {x + s, 0, z + s}, {x + s, 0, z});
            }
    });
    ModelLibrary::Register("models/road", [](MeshBuilder& b) { // 7 m wide, 20 m along Z
        b.SetColor(Rgb(64, 64, 68)).Box({0, 0.02f, 0}, {7, 0.04f, 20});
        b.SetColor(Rgb(240, 240, 240));
        for (float z = -8; z <= 8; z += 4)
            b.Box({0, 0.045f, z}, {0.15f, 0.01f, 2});
    });
    ModelLibrary::Register("models/hill", [](MeshBuilder& b) {
        b.SetColor(Rgb(92, 128, 64)).Cone({0, 0, 0}, 60, 8, 25, MeshBuilder::Axis::Y, 9);
    });
    ModelLibrary::Register("models/skydome", [](MeshBuilder& b) {
        b.SetColor(Color::white()).Sphere({0, 0, 0}, 900, 16);
    });
    return true;
}();

} // namespace

} // namespace engine
