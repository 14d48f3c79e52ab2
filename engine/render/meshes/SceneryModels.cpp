// The models of the level scenery sets (content/levels/settings.json names them): a ground tile
// per set, water, snowy and dark trees, rocks, an earth bank for cuttings, a bridge, street
// lamps and the night glow of lamps and windows. The glow models are meant to be drawn with
// the "materials/glow" (unlit) material, so they shine at night.
#include "engine/render/meshes/ModelLibrary.h"
#include "engine/render/meshes/ModelParts.h"

#include <cmath>

namespace engine {

using namespace parts;

namespace {

/// 100 m x 100 m of ground centred on the origin at y = 0, shaded between two colours.
void GroundTile(MeshBuilder& b, const Color& a, const Color& c) {
    const int n = 10;
    const float s = 10.0f;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float v =
                0.5f + 0.5f * std::sin(i * 1.3f + j * 2.9f) * std::cos(i * 0.7f - j * 1.9f);
            b.SetColor(Color::Lerp(a, c, v));
            const float x = -50 + i * s, z = -50 + j * s;
            b.Quad({x, 0, z}, {x, 0, z + s}, {x + s, 0, z + s}, {x + s, 0, z});
        }
}

void Pine(MeshBuilder& b, float h, const Color& leaf, const Color& tip) {
    b.SetColor(Rgb(90, 66, 44)).Cylinder({0, h * 0.15f, 0}, h * 0.045f, h * 0.3f,
                                          MeshBuilder::Axis::Y, 6);
    b.SetColor(leaf).Cone({0, h * 0.2f, 0}, h * 0.26f, 0, h * 0.5f, MeshBuilder::Axis::Y, 7);
    b.SetColor(tip).Cone({0, h * 0.5f, 0}, h * 0.18f, 0, h * 0.5f, MeshBuilder::Axis::Y, 7);
}

const bool kRegistered = [] {
    const struct {
        const char* name;
        Color a, b;
    } grounds[] = {
        {"models/ground_fields", Rgb(112, 150, 62), Rgb(150, 160, 70)},
        {"models/ground_forest", Rgb(52, 96, 44), Rgb(74, 110, 50)},
        {"models/ground_town", Rgb(104, 120, 84), Rgb(128, 128, 116)},
        {"models/ground_hills", Rgb(120, 128, 70), Rgb(140, 118, 78)},
        {"models/ground_coast", Rgb(206, 190, 140), Rgb(180, 170, 120)},
        {"models/ground_snow", Rgb(236, 240, 246), Rgb(214, 222, 234)},
    };
    for (const auto& g : grounds) {
        const Color a = g.a, c = g.b;
        ModelLibrary::Register(g.name, [a, c](MeshBuilder& b) { GroundTile(b, a, c); });
    }
    // Sea or river water: 100 m x 100 m, a little ripple in the colour.
    ModelLibrary::Register("models/water_tile", [](MeshBuilder& b) {
        GroundTile(b, Rgb(40, 90, 140), Rgb(60, 120, 160));
    });
    ModelLibrary::Register("models/tree_pine", [](MeshBuilder& b) {
        Pine(b, 11, Rgb(30, 70, 40), Rgb(36, 82, 46));
    });
    ModelLibrary::Register("models/tree_snow", [](MeshBuilder& b) {
        Pine(b, 8, Rgb(40, 84, 60), Rgb(236, 240, 246));
    });
    ModelLibrary::Register("models/rock", [](MeshBuilder& b) {
        b.SetColor(Rgb(128, 124, 118)).Sphere({0, 0.8f, 0}, 2.2f, 5);
        b.SetColor(Rgb(110, 106, 100)).Sphere({1.8f, 0.5f, 0.8f}, 1.3f, 5);
    });
    // An earth bank 100 m long along Z, 12 m high, rising away from the line (+X side): two
    // banks either side of the line make a cutting.
    ModelLibrary::Register("models/cutting_bank", [](MeshBuilder& b) {
        // The bank itself, a prism along Z drawn in the X-Y plane.
        for (int i = 0; i < 10; ++i) {
            const float z0 = -50 + i * 10.0f, z1 = z0 + 10;
            b.SetColor(Color::Lerp(Rgb(126, 110, 76), Rgb(104, 124, 70), (i % 3) * 0.5f));
            b.Quad({0, 0, z0}, {0, 0, z1}, {14, 12, z1}, {14, 12, z0});
            b.SetColor(Rgb(96, 124, 64));
            b.Quad({14, 12, z0}, {14, 12, z1}, {24, 12, z1}, {24, 12, z0});
        }
    });
    // A river bridge: deck 40 m along Z with railings, on two piers down to the water 8 m
    // below rail top.
    ModelLibrary::Register("models/bridge", [](MeshBuilder& b) {
        b.SetColor(Rgb(120, 116, 110)).Box({0, -0.9f, 0}, {6, 0.8f, 40});
        b.SetColor(Rgb(70, 72, 80));
        for (float x : {-2.9f, 2.9f}) {
            b.Box({x, 0.2f, 0}, {0.12f, 0.1f, 40});
            for (float z = -19; z <= 19; z += 2)
                b.Box({x, -0.2f, z}, {0.08f, 0.8f, 0.08f});
        }
        b.SetColor(Rgb(140, 132, 120));
        for (float z : {-12.0f, 12.0f})
            b.Box({0, -5, z}, {4.5f, 8, 3});
    });
    // A street lamp 5 m high, its head over +X; the head's glow is models/lamp_glow.
    ModelLibrary::Register("models/lamp_post", [](MeshBuilder& b) {
        b.SetColor(Rgb(60, 62, 66)).Cylinder({0, 2.5f, 0}, 0.07f, 5, MeshBuilder::Axis::Y, 6);
        b.Box({0.6f, 5.0f, 0}, {1.3f, 0.1f, 0.12f});
        b.SetColor(Rgb(200, 196, 170)).Box({1.1f, 4.9f, 0}, {0.4f, 0.14f, 0.3f});
    });
    ModelLibrary::Register("models/lamp_glow", [](MeshBuilder& b) {
        b.SetColor(Rgb(255, 220, 140)).Sphere({1.1f, 4.75f, 0}, 0.32f, 6);
    });
    // Lit windows for models/building (9 x 7 m, 6 m walls) and models/building_tall
    // (12 x 10 x 18 m): panes just outside the walls.
    ModelLibrary::Register("models/window_glow_house", [](MeshBuilder& b) {
        b.SetColor(Rgb(255, 214, 120));
        for (float s : {-1.0f, 1.0f})
            for (float x : {-3.0f, 0.0f, 3.0f})
                for (float y : {1.8f, 4.3f})
                    b.Box({x, y, s * 3.56f}, {1.1f, 1.0f, 0.04f});
    });
    ModelLibrary::Register("models/window_glow_tall", [](MeshBuilder& b) {
        b.SetColor(Rgb(255, 220, 130));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                if ((r * 3 + c) % 4 != 1) // some flats stay dark
                    for (float s : {-1.0f, 1.0f})
                        b.Box({-4.5f + c * 3.0f, 2 + r * 3.4f, s * 5.05f}, {1.6f, 1.6f, 0.04f});
    });
    return true;
}();

} // namespace

} // namespace engine
