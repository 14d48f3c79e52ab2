// The six trains: an engine and a coach each, with distinct shapes and liveries.
// Origin on the track centre line at rail-top height, in the middle of the vehicle; +Z forward.
#include "engine/render/meshes/ModelLibrary.h"
#include "engine/render/meshes/ModelParts.h"

namespace engine {

using namespace parts;

namespace {

constexpr float kHalfW = 1.5f;
const Color kGlass = Rgb(38, 52, 70);
const Color kUnder = Rgb(48, 48, 52);

struct Livery {
    Color body, band, roof, door;
};

const Livery kLiveries[6] = {
    {Rgb(196, 36, 38), Rgb(240, 226, 190), Rgb(90, 90, 96), Rgb(150, 24, 28)},    // 1 red & cream
    {Rgb(236, 238, 242), Rgb(30, 84, 170), Rgb(120, 124, 130), Rgb(30, 84, 170)}, // 2 white & blue
    {Rgb(22, 92, 54), Rgb(200, 160, 60), Rgb(40, 40, 40), Rgb(120, 70, 40)},      // 3 green & brass
    {Rgb(238, 186, 30), Rgb(60, 60, 64), Rgb(70, 70, 74), Rgb(60, 60, 64)},       // 4 yellow & grey
    {Rgb(246, 246, 248), Rgb(206, 30, 40), Rgb(190, 194, 200), Rgb(160, 164, 170)}, // 5 white & red
    {Rgb(236, 110, 24), Rgb(196, 200, 206), Rgb(150, 154, 160),
     Rgb(90, 94, 100)}, // 6 orange & silver
};

/// A passenger coach body of length `len` on two bogies.
void CoachBody(MeshBuilder& b, const Livery& l, float len, bool clerestory) {
    float h = len * 0.5f;
    Bogie(b, -h + 3.2f, kUnder);
    Bogie(b, h - 3.2f, kUnder);
    b.SetSurface(Surface::Plain).SetColor(kUnder).Box({0, 1.0f, 0}, {2.6f, 0.4f, len - 1.0f});
    // Equipment under the floor between the bogies (tanks, boxes, brake reservoirs).
    b.SetColor(Rgb(36, 36, 40)).Box({0, 0.72f, -h * 0.25f}, {1.9f, 0.42f, len * 0.22f});
    b.Box({0.2f, 0.75f, h * 0.3f}, {1.5f, 0.36f, len * 0.16f});
    b.SetColor(Rgb(70, 70, 74))
        .Cylinder({-0.6f, 0.72f, h * 0.05f}, 0.2f, len * 0.12f, MeshBuilder::Axis::Z, 8);
    b.SetSurface(Surface::Plain).SetColor(l.body).Box({0, 2.45f, 0}, {kHalfW * 2, 2.5f, len});
    Band(b, kHalfW, 1.35f, 1.75f, -h + 0.2f, h - 0.2f, l.band);
    Windows(b, kHalfW, 2.35f, 3.2f, -h + 2.4f, h - 2.4f, 8, kGlass);
    Doors(b, kHalfW, {-h + 1.2f, h - 1.2f}, l.door);
    // Roof: a shallow arch over the full length.
    b.SetSurface(Surface::Plain).SetColor(l.roof);
    b.Box({0, 3.78f, 0}, {kHalfW * 2 - 0.1f, 0.16f, len - 0.1f});
    b.Box({0, 3.92f, 0}, {kHalfW * 2 - 0.7f, 0.14f, len - 0.3f});
    if (clerestory) b.Box({0, 4.12f, 0}, {1.0f, 0.3f, len - 3.0f});
    Ends(b, h);
}

/// The common underframe and body box of an engine from z0 to z1.
void EngineBase(MeshBuilder& b, const Livery& l, float z0, float z1, float top) {
    Bogie(b, z0 + 3.0f, kUnder, 2.8f);
    Bogie(b, z1 - 3.4f, kUnder, 2.8f);
    b.SetSurface(Surface::Plain)
        .SetColor(kUnder)
        .Box({0, 1.0f, (z0 + z1) * 0.5f}, {2.7f, 0.45f, z1 - z0 - 0.6f});
    b.SetColor(Rgb(36, 36, 40)).Box({0, 0.72f, (z0 + z1) * 0.5f}, {1.9f, 0.44f, (z1 - z0) * 0.3f});
    b.SetSurface(Surface::Plain)
        .SetColor(l.body)
        .Box({0, (1.2f + top) * 0.5f, (z0 + z1) * 0.5f}, {kHalfW * 2, top - 1.2f, z1 - z0});
}

// 1: a red and cream diesel railcar with a raked, windowed front.
void Train1Engine(MeshBuilder& b) {
    const Livery& l = kLiveries[0];
    EngineBase(b, l, -10, 7, 3.7f);
    b.SetSurface(Surface::Plain).SetColor(l.body);
    SideProfile(b, {{7, 1.2f}, {10, 1.2f}, {10.2f, 2.4f}, {9.0f, 3.7f}, {7, 3.7f}}, -kHalfW,
                kHalfW);
    b.SetSurface(Surface::Plain, true).SetColor(kGlass);
    SideProfile(b, {{9.55f, 2.55f}, {9.95f, 2.6f}, {8.95f, 3.55f}, {8.6f, 3.5f}}, -1.2f, 1.2f);
    Band(b, kHalfW, 1.35f, 1.8f, -10, 9.9f, l.band);
    Windows(b, kHalfW, 2.35f, 3.2f, -8.5f, 4.5f, 6, kGlass);
    Doors(b, kHalfW, {5.8f, -9.2f}, l.door);
    b.SetSurface(Surface::Plain).SetColor(l.roof).Box({0, 3.8f, -1.5f}, {2.6f, 0.2f, 17});
    b.Box({0, 4.05f, -2.0f}, {1.4f, 0.35f, 4.0f}); // engine housing on the roof
    b.SetSurface(Surface::Plain, true).SetColor(Rgb(255, 246, 200));
    for (float x : {-0.9f, 0.9f})
        b.Box({x, 1.75f, 10.12f}, {0.35f, 0.2f, 0.12f});
    Ends(b, 10);
}

// 2: a white electric unit with a blue nose and a pantograph.
void Train2Engine(MeshBuilder& b) {
    const Livery& l = kLiveries[1];
    EngineBase(b, l, -11, 7.5f, 3.8f);
    b.SetSurface(Surface::Plain).SetColor(l.band);
    SideProfile(
        b, {{7.5f, 1.2f}, {10.6f, 1.2f}, {11.0f, 2.2f}, {10.0f, 3.2f}, {8.2f, 3.8f}, {7.5f, 3.8f}},
        -kHalfW, kHalfW);
    b.SetSurface(Surface::Plain, true).SetColor(kGlass);
    SideProfile(b, {{10.25f, 2.55f}, {10.65f, 2.5f}, {9.85f, 3.3f}, {9.4f, 3.3f}}, -1.25f, 1.25f);
    Band(b, kHalfW, 1.25f, 1.55f, -11, 7.5f, l.band);
    Band(b, kHalfW, 3.35f, 3.5f, -11, 7.5f, l.band);
    Windows(b, kHalfW, 2.3f, 3.2f, -9.5f, 4.8f, 7, kGlass, 0.2f);
    Doors(b, kHalfW, {6.2f, -10.2f}, l.door);
    b.SetSurface(Surface::Plain).SetColor(l.roof).Box({0, 3.9f, -1.7f}, {2.7f, 0.2f, 18.5f});
    // Pantograph on insulators: a lower arm rising forward from its base to the knee, an
    // upper arm rising back from the knee to the collector head across the top.
    b.SetSurface(Surface::Plain).SetColor(Rgb(60, 60, 64));
    for (float z : {-3.5f, -1.5f})
        b.Box({0, 4.1f, z}, {0.5f, 0.2f, 0.3f});
    b.Box({0, 4.22f, -3.2f}, {0.9f, 0.1f, 0.3f}); // base frame
    b.Push({0, 4.5f, -2.7f}, {-28.8f, 0, 0});
    b.Box({0, 0, 0}, {0.7f, 0.06f, 1.14f});
    b.Pop();
    b.Push({0, 4.97f, -2.6f}, {26.6f, 0, 0});
    b.Box({0, 0, 0}, {0.08f, 0.06f, 0.9f});
    b.Pop();
    b.Box({0, 5.18f, -3.0f}, {1.8f, 0.08f, 0.12f}); // collector head
    b.SetSurface(Surface::Plain, true).SetColor(Rgb(255, 250, 220));
    for (float x : {-0.8f, 0.8f})
        b.Box({x, 1.6f, 10.75f}, {0.3f, 0.18f, 0.1f});
    Ends(b, 11);
}

// 3: a green steam locomotive: boiler, chimney, dome, cab and big driving wheels.
void Train3Engine(MeshBuilder& b) {
    const Livery& l = kLiveries[2];
    b.SetSurface(Surface::Plain).SetColor(kUnder).Box({0, 1.0f, 0}, {2.4f, 0.4f, 15});
    // Driving wheels (large, red) and a leading truck.
    b.SetSurface(Surface::Plain).SetColor(Rgb(150, 30, 26));
    for (float z : {-2.6f, -0.6f, 1.4f})
        for (float x : {-0.78f, 0.78f})
            b.Cylinder({x, 0.85f, z}, 0.85f, 0.16f, MeshBuilder::Axis::X, 14);
    b.SetSurface(Surface::Plain).SetColor(Rgb(40, 40, 44));
    for (float z : {4.2f, 5.6f})
        for (float x : {-0.75f, 0.75f})
            b.Cylinder({x, 0.46f, z}, 0.46f, 0.14f, MeshBuilder::Axis::X, 10);
    b.SetSurface(Surface::Plain)
        .SetColor(Rgb(90, 90, 96))
        .Box({0, 0.9f, -0.6f}, {1.9f, 0.12f, 4.4f}); // coupling rods
    // Boiler and smokebox.
    b.SetSurface(Surface::Plain)
        .SetColor(l.body)
        .Cylinder({0, 2.55f, 2.2f}, 1.0f, 7.0f, MeshBuilder::Axis::Z, 16);
    b.SetSurface(Surface::Plain)
        .SetColor(Rgb(30, 30, 32))
        .Cylinder({0, 2.55f, 6.1f}, 1.05f, 0.9f, MeshBuilder::Axis::Z, 16);
    b.Cylinder({0, 3.8f, 5.6f}, 0.3f, 1.0f, MeshBuilder::Axis::Y, 10); // chimney
    b.SetSurface(Surface::Plain)
        .SetColor(l.band)
        .Cylinder({0, 3.7f, 2.6f}, 0.38f, 0.7f, MeshBuilder::Axis::Y, 10); // dome
    for (float z : {0.0f, 2.2f, 4.4f})
        b.Cylinder({0, 2.55f, z}, 1.02f, 0.1f, MeshBuilder::Axis::Z, 16);
    // Running boards and the cab.
    b.SetSurface(Surface::Plain)
        .SetColor(Rgb(30, 30, 32))
        .Box({0, 1.55f, 1.5f}, {3.0f, 0.1f, 9.5f});
    b.SetSurface(Surface::Plain).SetColor(l.body).Box({0, 2.6f, -3.4f}, {2.9f, 2.9f, 2.6f});
    b.SetSurface(Surface::Plain, true).SetColor(kGlass);
    for (float s : {-1.0f, 1.0f})
        b.Box({s * 1.47f, 3.2f, -3.4f}, {0.05f, 0.8f, 1.2f});
    b.Box({0, 3.3f, -2.08f}, {2.0f, 0.6f, 0.05f});
    b.SetSurface(Surface::Plain)
        .SetColor(Rgb(30, 30, 32))
        .Box({0, 4.15f, -3.4f}, {3.1f, 0.2f, 3.0f});
    // Tender behind the cab.
    b.SetSurface(Surface::Plain).SetColor(l.body).Box({0, 2.1f, -6.6f}, {2.8f, 2.2f, 3.6f});
    b.SetSurface(Surface::Plain)
        .SetColor(Rgb(25, 25, 25))
        .Box({0, 3.3f, -6.6f}, {2.4f, 0.3f, 3.2f});
    b.SetSurface(Surface::Plain).SetColor(Rgb(40, 40, 44));
    for (float z : {-7.6f, -5.6f})
        for (float x : {-0.75f, 0.75f})
            b.Cylinder({x, 0.46f, z}, 0.46f, 0.14f, MeshBuilder::Axis::X, 10);
    b.SetSurface(Surface::Plain, true)
        .SetColor(Rgb(255, 240, 190))
        .Cylinder({0, 3.2f, 6.6f}, 0.2f, 0.15f, MeshBuilder::Axis::Z, 8);
    Ends(b, 8.0f);
}

// 4: a yellow hood diesel: a narrow engine hood with walkways and a cab near the front.
void Train4Engine(MeshBuilder& b) {
    const Livery& l = kLiveries[3];
    Bogie(b, -5.5f, kUnder, 3.0f);
    Bogie(b, 5.5f, kUnder, 3.0f);
    b.SetSurface(Surface::Plain).SetColor(kUnder).Box({0, 1.05f, 0}, {3.0f, 0.5f, 17.5f});
    b.SetSurface(Surface::Plain)
        .SetColor(l.body)
        .Box({0, 2.5f, -1.8f}, {2.2f, 2.4f, 12.0f}); // long hood
    b.Box({0, 2.2f, 7.6f}, {2.2f, 1.8f, 2.0f});      // short nose
    b.Box({0, 2.9f, 5.3f}, {3.0f, 3.2f, 2.6f});      // cab
    b.SetSurface(Surface::Plain, true).SetColor(kGlass);
    b.Box({0, 3.6f, 6.62f}, {2.4f, 0.8f, 0.05f});
    for (float s : {-1.0f, 1.0f})
        b.Box({s * 1.52f, 3.6f, 5.3f}, {0.05f, 0.8f, 1.6f});
    b.SetSurface(Surface::Plain).SetColor(l.band).Box({0, 4.55f, 5.3f}, {3.1f, 0.12f, 2.8f});
    Band(b, 1.1f, 1.45f, 1.75f, -7.8f, 4.2f, l.band);
    // Walkway rails.
    b.SetSurface(Surface::Plain).SetColor(Rgb(250, 250, 250));
    for (float s : {-1.0f, 1.0f})
        b.Box({s * 1.45f, 2.3f, -1.8f}, {0.06f, 0.06f, 12.0f});
    b.SetSurface(Surface::Plain).SetColor(Rgb(70, 70, 70));
    for (float z : {-5.0f, -2.0f, 1.0f})
        b.Box({0, 3.75f, z}, {1.0f, 0.15f, 1.0f}); // fans
    b.SetSurface(Surface::Plain, true).SetColor(Rgb(255, 250, 220));
    for (float x : {-0.6f, 0.6f})
        b.Box({x, 2.6f, 8.62f}, {0.25f, 0.25f, 0.06f});
    Ends(b, 8.75f);
}

// 5: a white and red high-speed power car with a long pointed nose.
void Train5Engine(MeshBuilder& b) {
    const Livery& l = kLiveries[4];
    EngineBase(b, l, -11, 4, 3.6f);
    b.SetSurface(Surface::Plain).SetColor(l.body);
    SideProfile(b,
                {{4, 1.15f}, {10.5f, 1.15f}, {11.6f, 1.5f}, {9.0f, 2.9f}, {6.0f, 3.6f}, {4, 3.6f}},
                -kHalfW, kHalfW);
    b.SetSurface(Surface::Plain).SetColor(l.band);
    SideProfile(b, {{4, 1.16f}, {10.5f, 1.16f}, {11.6f, 1.5f}, {11.0f, 1.8f}, {4, 1.8f}},
                -kHalfW - 0.02f, kHalfW + 0.02f);
    b.SetSurface(Surface::Plain, true).SetColor(kGlass);
    SideProfile(b, {{7.2f, 3.05f}, {8.6f, 2.6f}, {7.6f, 3.25f}, {6.4f, 3.45f}}, -1.2f, 1.2f);
    Band(b, kHalfW, 1.3f, 1.8f, -11, 4, l.band);
    Windows(b, kHalfW, 2.4f, 3.1f, -9.5f, 2.5f, 6, kGlass, 0.15f);
    b.SetSurface(Surface::Plain).SetColor(l.roof).Box({0, 3.7f, -3.5f}, {2.6f, 0.2f, 15});
    b.SetSurface(Surface::Plain, true).SetColor(Rgb(255, 250, 230));
    for (float x : {-0.55f, 0.55f})
        b.Box({x, 1.6f, 10.9f}, {0.3f, 0.12f, 0.3f});
    Ends(b, 11);
}

// 6: an orange and silver commuter unit with a rounded front and a roof pod.
void Train6Engine(MeshBuilder& b) {
    const Livery& l = kLiveries[5];
    EngineBase(b, l, -10.5f, 8, 3.75f);
    b.SetSurface(Surface::Plain).SetColor(l.body);
    SideProfile(b,
                {{8, 1.2f},
                 {9.9f, 1.2f},
                 {10.4f, 1.8f},
                 {10.4f, 2.8f},
                 {9.8f, 3.5f},
                 {8.8f, 3.75f},
                 {8, 3.75f}},
                -kHalfW, kHalfW);
    b.SetSurface(Surface::Plain, true).SetColor(kGlass);
    SideProfile(b, {{10.42f, 2.3f}, {10.5f, 2.3f}, {10.0f, 3.4f}, {9.9f, 3.4f}}, -1.3f, 1.3f);
    Band(b, kHalfW, 2.25f, 3.3f, -10.5f, 8, l.band);
    Windows(b, kHalfW, 2.4f, 3.15f, -9.0f, 6.5f, 6, kGlass, 0.25f);
    Doors(b, kHalfW, {-6.5f, 0.0f, 6.6f}, l.door, 1.2f, 3.4f);
    b.SetSurface(Surface::Plain).SetColor(l.roof).Box({0, 3.85f, -1.2f}, {2.7f, 0.2f, 18});
    b.Box({0, 4.1f, -4.0f}, {2.0f, 0.35f, 5.0f});
    b.SetSurface(Surface::Plain, true).SetColor(Rgb(255, 250, 220));
    for (float x : {-0.85f, 0.85f})
        b.Box({x, 1.55f, 10.0f}, {0.35f, 0.18f, 0.12f});
    Ends(b, 10.5f);
}

const bool kRegistered = [] {
    ModelLibrary::Register("models/train1_engine", Train1Engine);
    ModelLibrary::Register("models/train2_engine", Train2Engine);
    ModelLibrary::Register("models/train3_engine", Train3Engine);
    ModelLibrary::Register("models/train4_engine", Train4Engine);
    ModelLibrary::Register("models/train5_engine", Train5Engine);
    ModelLibrary::Register("models/train6_engine", Train6Engine);
    for (int i = 0; i < 6; ++i)
        ModelLibrary::Register("models/coach" + std::to_string(i + 1), [i](MeshBuilder& b) {
            CoachBody(b, kLiveries[i], i == 4 ? 24.0f : 20.0f, i == 2);
        });
    // A wheelset on its own (for wheel objects that turn) and a bare bogie.
    ModelLibrary::Register("models/wheelset", [](MeshBuilder& b) {
        b.SetSurface(Surface::Plain)
            .SetColor(Rgb(40, 40, 44))
            .Cylinder({0, 0, 0}, 0.12f, 1.6f, MeshBuilder::Axis::X, 6);
        for (float x : {-0.75f, 0.75f})
            b.Cylinder({x, 0, 0}, 0.46f, 0.14f, MeshBuilder::Axis::X, 10);
        b.SetSurface(Surface::Plain)
            .SetColor(Rgb(200, 200, 200))
            .Box({0.75f, 0.3f, 0}, {0.16f, 0.1f, 0.1f}); // shows rotation
    });
    ModelLibrary::Register("models/bogie", [](MeshBuilder& b) { Bogie(b, 0, Rgb(48, 48, 52)); });
    ModelLibrary::Register("models/train_door", [](MeshBuilder& b) {
        b.SetSurface(Surface::Plain)
            .SetColor(Rgb(90, 90, 96))
            .Box({0, 1.1f, 0}, {0.06f, 2.2f, 1.3f});
        b.SetSurface(Surface::Plain, true).SetColor(kGlass).Box({0, 1.6f, 0}, {0.08f, 0.8f, 0.9f});
    });
    return true;
}();

} // namespace

} // namespace engine
