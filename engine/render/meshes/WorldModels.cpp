// Track, stations, signals, crossings, road traffic, people, trees, buildings and terrain.
#include "engine/render/meshes/ModelLibrary.h"
#include "engine/render/meshes/ModelParts.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

using namespace parts;

namespace {

// Builds meshes for the world around the trains out of boxes, cylinders and swept or extruded
// outlines, and registers a builder for each under its model name while static objects are
// initialised. Track models pass a polyline from Straight or Arc to TrackAlong, which lays the
// bed, sleepers and rails along it; the cars and the pedestrians each share one shape helper and
// differ by colour. The MeshBuilder carries its surface and colour from one shape to the next, so
// the order of Set calls and shapes matters, and each Push needs its Pop.
constexpr float kGauge = 1.435f;
const Color kRail = Rgb(120, 112, 104);
const Color kSleeper = Rgb(96, 72, 52);
const Color kBallast = Rgb(128, 122, 112);

/// Track along a centre line (points at rail-top height): ballast, sleepers every 0.65 m, two
/// rails. The centre line is sampled every metre or so.
void TrackAlong(MeshBuilder& b, const std::vector<Vector3>& line) {
    // Ballast bed below rail top (rail 0.17 m + sleeper 0.15 m).
    const Vector2 bed[] = {{-2.1f, -0.62f}, {-1.5f, -0.32f}, {1.5f, -0.32f}, {2.1f, -0.62f}};
    // The flat top of the bed, at -0.32, is exactly where the undersides of the sleepers lie: 0.17
    // of rail plus 0.15 of sleeper. Change one of these heights and the others must follow.
    b.SetSurface(Surface::Gravel).SetColor(kBallast).Sweep(bed, line, false);
    // Sleepers at even spacing along the polyline.
    b.SetSurface(Surface::Wood).SetColor(kSleeper);
    // Distance from the start of the current segment to the next sleeper. It is kept across
    // segments so that the 0.65 m spacing does not restart at each point of the line.
    float carry = 0.3f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Vector3 a = line[i], c = line[i + 1];
        float seg = Vector3::Distance(a, c);
        // The lower bound avoids a division by zero when two points coincide. Such a segment gets
        // no sleeper, since d is never below 0, and carry passes through it unchanged.
        Vector3 dir = (c - a) / std::max(seg, 1e-4f);
        // With x as the first argument, a heading of +Z gives 0 degrees and +X gives 90. Sleepers
        // turn about Y alone, so they stay level even where the line climbs.
        float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
        float d = carry;
        for (; d < seg; d += 0.65f) {
            Vector3 p = a + dir * d;
            // The box is placed by its centre: 0.17 of rail plus half of the 0.15 sleeper is 0.245
            // below rail top.
            b.Push({p.x, p.y - 0.245f, p.z}, {0, yaw, 0});
            b.Box({0, 0, 0}, {2.5f, 0.15f, 0.24f});
            b.Pop();
        }
        // The overshoot past this segment becomes the offset into the next. On a 10 m segment
        // starting at 0.3, the 15th sleeper is at 9.4, the next would be at 10.05, and so 0.05 is
        // carried over.
        carry = d - seg;
    }
    // Rails: a flat-bottomed profile (head, web, foot).
    const Vector2 rail[] = {{-0.075f, -0.17f}, {0.075f, -0.17f},  {0.075f, -0.155f},
                            {0.012f, -0.14f},  {0.012f, -0.04f},  {0.036f, -0.035f},
                            {0.036f, 0.0f},    {-0.036f, 0.0f},   {-0.036f, -0.035f},
                            {-0.012f, -0.04f}, {-0.012f, -0.14f}, {-0.075f, -0.155f}};
    b.SetSurface(Surface::Plain).SetColor(kRail);
    for (float s : {-1.0f, 1.0f}) {
        // The size here and the loop bound must both match the number of points in rail[].
        Vector2 r[12];
        // The gauge is measured between the inner faces of the rail heads, so half a head width
        // (0.036) is added to half the gauge. That puts the rail centres at 0.7535 either side of
        // the line.
        for (int i = 0; i < 12; ++i)
            r[i] = {rail[i].x + s * (kGauge * 0.5f + 0.036f), rail[i].y};
        b.Sweep(r, line, true);
    }
}

// Points along +Z from the origin, both ends included, at most 10 m apart: 50 m gives 5 segments
// and 6 points. Wide spacing loses nothing on a straight line, and at least one segment is made
// however short the length.
std::vector<Vector3> Straight(float len) {
    std::vector<Vector3> l;
    int n = std::max(1, static_cast<int>(std::ceil(len / 10.0f)));
    for (int i = 0; i <= n; ++i)
        l.push_back({0, 0, len * i / n});
    return l;
}

/// An arc starting at the origin heading +Z, turning right (+1) or left (-1).
std::vector<Vector3> Arc(float radius, float degrees, float side) {
    // The centre of the circle lies at x = side * radius, so side = 1 bends towards +X. Steps are
    // at most 2 degrees: 15 degrees gives 8 steps of 1.875, about 6.5 m each at a radius of 200,
    // ending near x = 6.8, z = 51.8.
    std::vector<Vector3> l;
    int n = std::max(2, static_cast<int>(std::ceil(degrees / 2.0f)));
    for (int i = 0; i <= n; ++i) {
        float a = degrees * Mathf::Deg2Rad * i / n;
        l.push_back({side * radius * (1 - std::cos(a)), 0, radius * std::sin(a)});
    }
    return l;
}

// Stands on y = 0 with its front towards +Z. No surface is set before the first shapes, so they
// take whatever the builder has at that moment.
void Car(MeshBuilder& b, const Color& body) {
    b.SetColor(body).Box({0, 0.65f, 0}, {1.8f, 0.7f, 4.3f});
    SideProfile(b, {{-1.6f, 1.0f}, {1.0f, 1.0f}, {0.4f, 1.5f}, {-1.2f, 1.5f}}, -0.82f, 0.82f);
    b.SetColor(Rgb(40, 52, 66));
    // The glass outline lies inside the cabin outline but is 2 cm wider on each side, so it shows
    // as side windows only; the cabin hides its front, back and top.
    SideProfile(b, {{-1.5f, 1.02f}, {0.95f, 1.02f}, {0.38f, 1.45f}, {-1.15f, 1.45f}}, -0.84f,
                0.84f);
    b.SetColor(Rgb(24, 24, 24));
    for (float z : {-1.35f, 1.35f})
        for (float x : {-0.8f, 0.8f})
            b.Cylinder({x, 0.33f, z}, 0.33f, 0.22f, MeshBuilder::Axis::X, 10);
    b.SetSurface(Surface::Plain, true).SetColor(Rgb(255, 250, 220));
    for (float x : {-0.6f, 0.6f})
        b.Box({x, 0.75f, 2.16f}, {0.3f, 0.12f, 0.04f});
    b.SetColor(Rgb(230, 30, 30));
    for (float x : {-0.6f, 0.6f})
        b.Box({x, 0.75f, -2.16f}, {0.3f, 0.12f, 0.04f});
    // Ends the setting used for the lamps, so that it does not reach shapes added after the car.
    b.SetSurface(Surface::Plain);
}

// Stacked from the feet at y = 0: legs to 0.84, torso to 1.46, head to 1.71 and hair to 1.76. The
// hair sits 2 cm towards -Z, which makes +Z the front.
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

// The lambda runs during static initialisation, and the bool only gives it something to
// initialise. Within one source file such objects are set up in order of definition, so the
// colours above are ready before any builder can use them.
const bool kRegistered = [] {
    ModelLibrary::Register("models/track_straight",
                           [](MeshBuilder& b) { TrackAlong(b, Straight(10)); });
    ModelLibrary::Register("models/track_straight_50",
                           [](MeshBuilder& b) { TrackAlong(b, Straight(50)); });
    ModelLibrary::Register("models/track_curve_left",
                           [](MeshBuilder& b) { TrackAlong(b, Arc(200, 15, -1)); });
    ModelLibrary::Register("models/track_curve_right",
                           [](MeshBuilder& b) { TrackAlong(b, Arc(200, 15, 1)); });
    // Both routes start at the same origin and heading, and their meshes simply overlap near the
    // start. The arc ends about 2.3 m to the side at z = 29.7, turned by 9 degrees, close to the
    // end of the 30 m straight.
    ModelLibrary::Register("models/track_switch_left", [](MeshBuilder& b) {
        TrackAlong(b, Straight(30));
        TrackAlong(b, Arc(190, 9, -1));
    });
    ModelLibrary::Register("models/track_switch_right", [](MeshBuilder& b) {
        TrackAlong(b, Straight(30));
        TrackAlong(b, Arc(190, 9, 1));
    });
    // The white plate is on the +Z face of the beam and the block stands behind it, so +Z is the
    // front.
    ModelLibrary::Register("models/buffer_stop", [](MeshBuilder& b) {
        b.SetColor(Rgb(200, 40, 30)).Box({0, 0.6f, 0}, {2.2f, 0.5f, 0.6f});
        b.SetColor(Rgb(60, 60, 60)).Box({0, 0.3f, -0.8f}, {1.6f, 0.6f, 1.6f});
        b.SetColor(Rgb(240, 240, 240)).Box({0, 0.6f, 0.31f}, {0.8f, 0.2f, 0.02f});
    });
    // Platform: 60 m along Z (centred), 4 m wide on +X beginning 1.7 m from the track centre,
    // 1 m high: brick face, light coping stones on the edge with the yellow line, paved top,
    // a canopy on posts over the middle 40 m with hanging name signs, benches, bins and lamps.
    ModelLibrary::Register("models/platform", [](MeshBuilder& b) {
        // Spans x from 1.7 to 5.8 and y from -0.1 to 1.0. The coach bodies reach 1.5 m from the
        // track centre, so widening either one eats into a gap of about 0.2 m.
        b.SetSurface(Surface::Brick)
            .SetColor(Rgb(150, 100, 80))
            .Box({3.75f, 0.45f, 0}, {4.1f, 1.1f, 60});
        b.SetSurface(Surface::Concrete)
            .SetColor(Rgb(176, 172, 164))
            .Box({4.0f, 1.01f, 0}, {3.4f, 0.04f, 59.6f});
        b.SetColor(Rgb(222, 218, 206)).Box({1.95f, 1.02f, 0}, {0.5f, 0.08f, 60}); // coping
        // The stripe tops out at 1.045, above the paving at 1.03, so the paving does not cover it.
        b.SetSurface(Surface::Plain)
            .SetColor(Rgb(240, 196, 36))
            .Box({2.45f, 1.035f, 0}, {0.22f, 0.02f, 60});
        b.SetSurface(Surface::Plain)
            .SetColor(Rgb(80, 76, 72))
            .Box({1.72f, 0.45f, 0}, {0.06f, 1.0f, 60});
        // Ramps at both ends.
        for (float sz : {-1.0f, 1.0f}) {
            b.SetSurface(Surface::Concrete).SetColor(Rgb(160, 156, 150));
            // The ramp outline runs from z = 0 at full height to z = 4 below ground. Turning it by
            // 180 degrees at the -Z end makes it fall away from the platform there too, for 68 m
            // overall.
            b.Push({3.75f, 0, sz * 30.0f}, {0, sz > 0 ? 0.0f : 180.0f, 0});
            const Vector2 ramp[] = {{0, -0.1f}, {4, -0.1f}, {0, 1.0f}};
            SideProfile(b, {ramp[0], ramp[1], ramp[2]}, -2.0f, 2.0f);
            b.Pop();
        }
        // Canopy: posts, beams, a pitched roof with a valance.
        b.SetSurface(Surface::Plain).SetColor(Rgb(46, 70, 60));
        // Gives six posts, from -20 to 20; these steps are exact in float, so the last one is
        // reached. Each runs from the platform top at 1.0 to 4.1, inside the canopy board.
        for (float z = -20; z <= 20; z += 8)
            b.Cylinder({4.9f, 2.55f, z}, 0.1f, 3.1f, MeshBuilder::Axis::Y, 6);
        b.Box({4.0f, 4.05f, 0}, {3.6f, 0.14f, 40.2f});
        b.SetSurface(Surface::Tiles).SetColor(Rgb(84, 88, 96));
        b.Push({4.0f, 4.12f, 0}, {});
        // Outline in x and y relative to the pushed origin, so the roof sits on top of the canopy
        // board. It covers x from 1.7 to 6.3, with the ridge at x = 4.6, y = 4.82.
        const Vector2 roof[] = {{-2.3f, 0}, {2.3f, 0}, {2.3f, 0.12f}, {0.6f, 0.7f}, {-2.3f, 0.28f}};
        b.Push({0, 0, 0}, {0, 0, 0});
        b.Prism(roof, -20.5f, 20.5f);
        b.Pop();
        b.Pop();
        b.SetSurface(Surface::Wood).SetColor(Rgb(214, 206, 180));
        b.Box({1.72f, 3.95f, 0}, {0.05f, 0.4f, 41});
        // Hanging name signs (the level puts the station's name on them) and a clock.
        for (float z : {-12.0f, 12.0f}) {
            b.SetSurface(Surface::Plain).SetColor(Rgb(40, 40, 44));
            // The hangers span y from 3.6 to 4.0 and so overlap both the sign below, which ends at
            // 3.625, and the board above, which starts at 3.98.
            for (float dz : {-0.8f, 0.8f})
                b.Box({3.3f, 3.8f, z + dz}, {0.04f, 0.4f, 0.04f});
            b.SetColor(Rgb(28, 64, 136)).Box({3.3f, 3.35f, z}, {0.08f, 0.55f, 2.2f});
        }
        b.SetSurface(Surface::Plain)
            .SetColor(Rgb(240, 240, 236))
            .Cylinder({3.3f, 3.5f, 0}, 0.3f, 0.1f, MeshBuilder::Axis::X, 10);
        b.SetColor(Rgb(30, 30, 30)).Box({3.24f, 3.55f, 0}, {0.02f, 0.2f, 0.03f});
        // Benches and bins.
        for (float z : {-24.0f, -6.0f, 6.0f, 24.0f}) {
            b.SetSurface(Surface::Wood)
                .SetColor(Rgb(120, 80, 46))
                .Box({5.0f, 1.48f, z}, {0.5f, 0.07f, 2.0f});
            // The backrest is on the side away from the track, so whoever sits here faces the
            // trains.
            b.Box({5.22f, 1.78f, z}, {0.06f, 0.45f, 2.0f});
            b.SetSurface(Surface::Plain).SetColor(Rgb(50, 50, 54));
            for (float dz : {-0.8f, 0.8f})
                b.Box({5.0f, 1.24f, z + dz}, {0.45f, 0.45f, 0.08f});
            b.SetColor(Rgb(36, 90, 60))
                .Cylinder({5.3f, 1.4f, z + 2.2f}, 0.22f, 0.8f, MeshBuilder::Axis::Y, 8);
        }
        // Lamps beyond the canopy.
        for (float z : {-27.0f, 27.0f}) {
            b.SetSurface(Surface::Plain).SetColor(Rgb(56, 60, 66));
            b.Cylinder({5.3f, 2.8f, z}, 0.07f, 3.6f, MeshBuilder::Axis::Y, 6);
            // The arm reaches from the post towards the track and carries the lamp head near its
            // end.
            b.Box({4.95f, 4.6f, z}, {0.8f, 0.07f, 0.07f});
            b.SetSurface(Surface::Plain, true)
                .SetColor(Rgb(255, 236, 190))
                .Box({4.6f, 4.5f, z}, {0.34f, 0.12f, 0.3f});
        }
        b.SetSurface(Surface::Plain);
    });
    ModelLibrary::Register("models/signal", [](MeshBuilder& b) {
        b.SetColor(Rgb(70, 70, 74)).Cylinder({0, 2.2f, 0}, 0.09f, 4.4f, MeshBuilder::Axis::Y, 8);
        b.SetColor(Rgb(20, 20, 22)).Box({0, 4.4f, 0}, {0.5f, 1.4f, 0.35f});
        b.Box({0, 0.1f, 0}, {0.6f, 0.2f, 0.6f});
        const Color lamps[3] = {Rgb(60, 200, 70), Rgb(240, 180, 30), Rgb(230, 40, 30)};
        for (int i = 0; i < 3; ++i) {
            // From the bottom up: green at 4.0, yellow at 4.4, red at 4.8. They are dimmed to 35%
            // to look unlit, and stand out from the -Z face, which a train running towards +Z
            // sees. A signal_lamp disc is 1 cm larger in radius, enough to cover one.
            b.SetColor(lamps[i] * 0.35f)
                .Cylinder({0, 4.0f + i * 0.4f, -0.19f}, 0.12f, 0.04f, MeshBuilder::Axis::Z, 10);
        }
    });
    // A lamp disc (seen from both faces); tint its material red, yellow or green.
    ModelLibrary::Register("models/signal_lamp", [](MeshBuilder& b) {
        // White, so that the colour seen comes from the material's tint.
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
        // Lies behind the pivot, from x = -0.8 to -0.2, so it swings down as the boom goes up.
        b.SetColor(Rgb(60, 60, 60)).Box({-0.5f, 0, 0}, {0.6f, 0.3f, 0.2f}); // counterweight
    });
    ModelLibrary::Register("models/barricade", [](MeshBuilder& b) {
        for (float x : {-1.4f, 1.4f})
            b.SetColor(Rgb(60, 60, 60)).Box({x, 0.5f, 0}, {0.12f, 1.0f, 0.5f});
        // Six boards of 0.5 m fill x from -1.5 to 1.5, just past the posts. An even count makes
        // one end red and the other white.
        for (int i = 0; i < 6; ++i)
            b.SetColor(i % 2 ? Rgb(240, 240, 240) : Rgb(220, 40, 30))
                .Box({-1.25f + i * 0.5f, 0.8f, 0}, {0.5f, 0.35f, 0.08f});
    });
    ModelLibrary::Register("models/speed_sign", [](MeshBuilder& b) {
        b.SetColor(Rgb(90, 90, 90)).Cylinder({0, 1.2f, 0}, 0.05f, 2.4f, MeshBuilder::Axis::Y, 6);
        b.SetColor(Rgb(220, 30, 30))
            .Cylinder({0, 2.4f, -0.04f}, 0.42f, 0.05f, MeshBuilder::Axis::Z, 16);
        // The smaller white disc sits directly on the -Z face of the red one, leaving a 9 cm red
        // ring visible. The sign is therefore read from the -Z side.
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
        // The cab is at the +Z end, 5 cm clear of the load box, and the windscreen stands just
        // proud of its front face.
        b.SetColor(Rgb(30, 100, 60)).Box({0, 1.5f, 3.0f}, {2.3f, 2.0f, 1.8f});
        b.SetColor(Rgb(40, 52, 66)).Box({0, 1.9f, 3.91f}, {2.0f, 0.7f, 0.04f});
        b.SetColor(Rgb(24, 24, 24));
        for (float z : {-3.2f, -1.8f, 3.0f})
            for (float x : {-1.0f, 1.0f})
                b.Cylinder({x, 0.45f, z}, 0.45f, 0.3f, MeshBuilder::Axis::X, 10);
    });
    ModelLibrary::Register("models/bus", [](MeshBuilder& b) {
        b.SetColor(Rgb(240, 190, 30)).Box({0, 1.75f, 0}, {2.5f, 2.7f, 11});
        // The first number is half the body's width of 2.5 and must change with it, or the windows
        // sink into the sides or float off them.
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
    ModelLibrary::Register("models/road", [](MeshBuilder& b) { // 7 m wide, 20 m along Z
        b.SetSurface(Surface::Gravel).SetColor(Rgb(84, 84, 88)).Box({0, 0.02f, 0}, {7, 0.04f, 20});
        b.SetSurface(Surface::Concrete).SetColor(Rgb(150, 146, 138));
        for (float x : {-4.0f, 4.0f}) // kerbs and pavements
            b.Box({x, 0.08f, 0}, {1.0f, 0.16f, 20});
        b.SetSurface(Surface::Plain);
        b.SetColor(Rgb(240, 240, 240));
        // Five 2 m dashes with 2 m gaps, the outer ones ending at z = -9 and 9. Road pieces laid
        // end to end every 20 m thus keep the same 2 m gap across the joint.
        for (float z = -8; z <= 8; z += 4)
            b.Box({0, 0.045f, z}, {0.15f, 0.01f, 2});
    });
    ModelLibrary::Register("models/skydome", [](MeshBuilder& b) {
        // The sky's colour is worked out at the dome's corners, so its rings crowd where the
        // colour changes fastest: near the horizon (degrees of elevation).
        static constexpr float kRings[] = {-90, -40, -15, -6, -2, 0,  1,  2.5f, 4.5f, 7, 10,
                                           14,  19,  25,  32, 40, 50, 61, 73,   85,   90};
        constexpr int kAround = 64;
        constexpr float kRadius = 900;
        // Turns an elevation and a column number into a point on the sphere: 0 degrees is the
        // horizon, 90 is straight up, and columns run from +X towards +Z.
        auto at = [](float elevDeg, int i) {
            float e = elevDeg * Mathf::Deg2Rad, a = 2.0f * Mathf::PI * i / kAround;
            return Vector3{std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)} *
                   kRadius;
        };
        // Corners are shared by the four quads around them (the sky needs no face normals), so
        // the sky's vertex stage runs once per corner instead of four times.
        Mesh dome;
        // The extra column lets the last quad find its right-hand corners at index + 1 like the
        // others, with no wrap back to column 0.
        constexpr int kCols = kAround + 1; // the seam's column twice, once at each end
        for (float elev : kRings)
            for (int i = 0; i < kCols; ++i) {
                Vertex v;
                v.position = at(elev, i);
                v.color = Color32::From(Color::white());
                dome.vertices.push_back(v);
            }
        // Stops one ring early because each band joins ring r to ring r + 1: 21 rings make 20
        // bands of 64 quads.
        for (uint32_t r = 0; r + 1 < std::size(kRings); ++r)
            for (uint32_t i = 0; i < static_cast<uint32_t>(kAround); ++i) {
                // Vertices are stored ring by ring, so one ring up is kCols further on. For r = 1,
                // i = 0: a = 65, b2 = 130, c = 131, d = 66.
                const uint32_t a = r * kCols + i, b2 = (r + 1) * kCols + i, c = b2 + 1, d = a + 1;
                // Both triangles share the diagonal a-c and wind the same way; reordering one
                // would turn its face round. In the bands touching the poles, one triangle of each
                // quad shrinks to nothing, as a whole ring meets in one point there.
                dome.indices.insert(dome.indices.end(), {a, b2, c, a, c, d});
            }
        b.Merge(dome);
    });
    return true;
}();

} // namespace

} // namespace engine
