// The front end's own low-poly models, registered with the model library like the world's:
// the level map (ground, road, markers, stars, flare, the small train figure) and the garage
// turntable. Metres, +Y up; the map is drawn at one unit per metre with markers 2.8 m apart.
#include "engine/render/MeshBuilder.h"
#include "engine/render/meshes/ModelLibrary.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {
Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}
using Axis = MeshBuilder::Axis;

// A flat star of `points` rays in the XY plane (tips at `outer`, notches at `inner` metres),
// from z0 to z1, seen from both sides.
void Starburst(MeshBuilder& b, int points, float outer, float inner, float z0, float z1) {
    std::vector<Vector2> outline;
    outline.reserve(static_cast<size_t>(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i & 1) ? inner : outer;
        outline.push_back({std::sin(a) * r, std::cos(a) * r});
    }
    b.Prism(outline, z0, z1);
}

const bool registered = [] {
    ModelLibrary::Register("models/map_ground", [](MeshBuilder& b) { // 1 x 1, scale to fit
        b.SetSurface(Surface::Grass).SetColor(Rgb(104, 166, 84)).Box({0, -0.05f, 0}, {1, 0.1f, 1});
    });
    ModelLibrary::Register("models/map_road", [](MeshBuilder& b) { // 0.5 wide, 1 m along Z
        b.SetColor(Rgb(150, 140, 120)).Box({0, 0.01f, 0}, {0.5f, 0.02f, 1});
    });
    // A level's stop on the map: a raised round platform (white rim, red top) with a little
    // station house behind it, nothing in front of the level number that floats above it.
    ModelLibrary::Register("models/map_marker", [](MeshBuilder& b) {
        b.SetColor(Rgb(235, 235, 240)).Cylinder({0, 0.06f, 0}, 0.55f, 0.12f, Axis::Y, 16);
        b.SetColor(Rgb(200, 60, 40)).Cylinder({0, 0.16f, 0}, 0.42f, 0.08f, Axis::Y, 16);
        b.SetColor(Rgb(226, 214, 190)).Box({0, 0.3f, 0.72f}, {0.6f, 0.3f, 0.3f});
        b.SetColor(Rgb(150, 60, 48));
        b.Push({0, 0.45f, 0.72f}, {0, 90, 0});
        const Vector2 roof[] = {{-0.2f, 0}, {0, 0.16f}, {0.2f, 0}};
        b.Prism(roof, -0.34f, 0.34f);
        b.Pop();
    });
    // The map's countryside around the line of markers (x 1.6 to 54.6 along the middle): fields,
    // woods, villages, a river and country roads, kept clear of the band the markers use.
    ModelLibrary::Register("models/map_scenery", [](MeshBuilder& b) {
        auto hash = [](int i, int salt) {
            uint32_t h =
                static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 97531u;
            h ^= h >> 15;
            h *= 2246822519u;
            h ^= h >> 13;
            return static_cast<float>(h & 0xffff) / 65535.0f;
        };
        // The river: a winding band far side of the line.
        b.SetColor(Rgb(70, 130, 190));
        for (int i = 0; i < 40; ++i) {
            float x0 = -12 + i * 2.0f, x1 = x0 + 2.0f;
            float z0 = 5.5f + std::sin(x0 * 0.25f) * 1.2f, z1 = 5.5f + std::sin(x1 * 0.25f) * 1.2f;
            b.Quad({x0, 0.005f, z0 - 0.5f}, {x0, 0.005f, z0 + 0.5f}, {x1, 0.005f, z1 + 0.5f},
                   {x1, 0.005f, z1 - 0.5f});
        }
        // Fields in patchwork near side and far side.
        for (int i = 0; i < 36; ++i) {
            float x = -10 + i * 2.2f;
            for (float zc : {-3.6f, 3.6f, 8.4f}) {
                float k = hash(i, static_cast<int>(zc * 10));
                if (k < 0.45f) continue;
                b.SetColor(k < 0.7f ? Rgb(200, 186, 90)
                                    : (k < 0.85f ? Rgb(120, 170, 70) : Rgb(150, 120, 80)));
                b.Quad({x, 0.004f, zc - 0.7f}, {x, 0.004f, zc + 0.7f},
                       {x + 2.0f, 0.004f, zc + 0.7f}, {x + 2.0f, 0.004f, zc - 0.7f});
            }
        }
        // Woods and villages.
        for (int i = 0; i < 150; ++i) {
            float x = -10 + hash(i, 1) * 76;
            float side = hash(i, 2) < 0.35f ? -1.0f : 1.0f;
            float z = side < 0 ? -2.7f - hash(i, 3) * 1.6f : 2.8f + hash(i, 3) * 7.0f;
            if (std::fabs(z - (5.5f + std::sin(x * 0.25f) * 1.2f)) < 0.8f)
                continue; // not in the river
            if (hash(i, 4) < 0.72f) {
                float h = 0.5f + hash(i, 5) * 0.4f;
                b.SetColor(Rgb(92, 70, 50)).Cylinder({x, h * 0.2f, z}, 0.04f, h * 0.4f, Axis::Y, 5);
                b.SetColor(hash(i, 6) < 0.5f ? Rgb(46, 110, 52) : Rgb(80, 140, 56));
                b.Cone({x, h * 0.3f, z}, h * 0.32f, 0, h * 0.9f, Axis::Y, 6);
            } else {
                b.SetColor(Rgb(232, 222, 200)).Box({x, 0.18f, z}, {0.5f, 0.36f, 0.4f});
                b.SetColor(hash(i, 7) < 0.5f ? Rgb(170, 64, 50) : Rgb(90, 90, 100));
                b.Push({x, 0.36f, z}, {0, 90, 0});
                const Vector2 roof[] = {{-0.24f, 0}, {0, 0.2f}, {0.24f, 0}};
                b.Prism(roof, -0.28f, 0.28f);
                b.Pop();
            }
        }
        // Country roads crossing the line between markers.
        b.SetColor(Rgb(170, 164, 150));
        for (float x : {6.0f, 17.0f, 28.5f, 40.0f, 51.0f})
            b.Box({x, 0.006f, 2.0f}, {0.3f, 0.01f, 12.0f});
    });
    // A locked marker: a grey cap over the red disc and a padlock standing on it, facing the
    // map camera (-Z).
    ModelLibrary::Register("models/map_marker_lock", [](MeshBuilder& b) {
        b.SetColor(Rgb(120, 122, 128)).Cylinder({0, 0.21f, 0}, 0.44f, 0.03f, Axis::Y, 16);
        b.SetColor(Rgb(70, 72, 78)).Box({0, 0.42f, 0}, {0.34f, 0.28f, 0.12f});
        b.SetColor(Rgb(180, 182, 188));
        b.Box({-0.11f, 0.64f, 0}, {0.05f, 0.18f, 0.05f});
        b.Box({0.11f, 0.64f, 0}, {0.05f, 0.18f, 0.05f});
        b.Box({0, 0.74f, 0}, {0.27f, 0.05f, 0.05f});
        b.SetColor(Rgb(20, 20, 24)).Box({0, 0.42f, -0.065f}, {0.05f, 0.1f, 0.01f});
    });
    ModelLibrary::Register("models/map_signal", [](MeshBuilder& b) { // green lamp on a post
        b.SetColor(Rgb(60, 60, 66)).Cylinder({0, 0.35f, 0}, 0.03f, 0.7f, Axis::Y, 6);
        b.SetColor(Rgb(40, 220, 80)).Sphere({0, 0.75f, 0}, 0.1f, 8);
    });
    ModelLibrary::Register("models/map_star", [](MeshBuilder& b) {
        b.SetColor(Rgb(255, 210, 40)).Cone({0, 0, 0}, 0.22f, 0.0f, 0.12f, Axis::Y, 5);
        b.Cone({0, 0, 0}, 0.22f, 0.0f, -0.05f, Axis::Y, 5);
    });
    // The newest level's badge behind its number: a golden starburst with a pale halo of
    // finer rays behind it, the look of a "new" sticker. It turns slowly (LevelButton).
    ModelLibrary::Register("models/map_flare", [](MeshBuilder& b) {
        b.SetSurface(Surface::Plain, true);
        // The marker's camera looks at the badge's -Z face: the halo stands behind (+Z).
        b.SetColor(Rgb(255, 220, 110));
        Starburst(b, 16, 0.82f, 0.5f, 0.0f, 0.02f);
        b.SetColor(Rgb(246, 140, 20));
        Starburst(b, 10, 0.66f, 0.42f, -0.02f, 0.0f);
        b.SetColor(Rgb(226, 96, 16)).Cylinder({0, 0, -0.02f}, 0.36f, 0.02f, Axis::Z, 20);
    });
    // The garage's sparkle: ten gold twinkles on a ring 6 m round the turntable's middle, in
    // the model's XY plane; "Particle" stands it level and turns it slowly (RotateUI), so they
    // circle the train on show. Hidden while the store is open.
    ModelLibrary::Register("models/garage_sparkle", [](MeshBuilder& b) {
        b.SetSurface(Surface::Plain, true);
        for (int i = 0; i < 10; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
            const bool big = (i & 1) == 0;
            b.SetColor(big ? Rgb(255, 214, 60) : Rgb(255, 246, 200));
            b.Sphere({std::cos(a) * 6.0f, std::sin(a) * 6.0f, big ? 0.35f : -0.2f},
                     big ? 0.16f : 0.1f, 4);
        }
    });
    // A 1.2 m toy engine heading +Z. Its origin is 0.65 m ahead of its nose: the figure is
    // moved to a marker's centre, and drawn this way it waits at the platform's edge instead
    // of standing on the pad over the level's number.
    ModelLibrary::Register("models/map_train", [](MeshBuilder& b) {
        const float z = -1.25f;
        b.SetColor(Rgb(30, 90, 200)).Box({0, 0.25f, z}, {0.4f, 0.3f, 1.2f});
        b.SetColor(Rgb(240, 240, 240)).Box({0, 0.45f, z - 0.25f}, {0.36f, 0.2f, 0.5f});
        b.SetColor(Rgb(30, 30, 30)).Box({0, 0.08f, z}, {0.44f, 0.12f, 1.0f});
    });
    // The garage's showroom around the turntable: a polished tiled floor with pools of light,
    // panelled walls on three sides with bright light strips and a ceiling edge, 60 x 40 m.
    ModelLibrary::Register("models/showroom", [](MeshBuilder& b) {
        b.SetSurface(Surface::Concrete);
        for (int i = -6; i < 6; ++i)
            for (int j = -3; j < 5; ++j) {
                bool light = ((i + j) & 1) == 0;
                b.SetColor(light ? Rgb(150, 152, 158) : Rgb(124, 126, 134));
                float x = i * 5.0f, z = j * 5.0f;
                b.Quad({x, -0.3f, z}, {x, -0.3f, z + 5}, {x + 5, -0.3f, z + 5}, {x + 5, -0.3f, z});
            }
        b.SetSurface(Surface::Plain);
        for (float x : {-12.0f, 0.0f, 12.0f}) // pools of light from the ceiling lamps
            b.SetColor(Rgb(196, 194, 186)).Cylinder({x, -0.29f, 10.0f}, 4.5f, 0.01f, Axis::Y, 20);
        // Back wall (z = 24) and side walls (x = +-30): panels, a plinth and light strips.
        auto wall = [&](const Vector3& c, float yaw, float len) {
            b.Push(c, {0, yaw, 0});
            b.SetSurface(Surface::Concrete)
                .SetColor(Rgb(214, 216, 222))
                .Box({0, 6, 0}, {len, 13, 0.4f});
            b.SetSurface(Surface::Plain)
                .SetColor(Rgb(60, 62, 70))
                .Box({0, 0.2f, -0.25f}, {len, 1.0f, 0.1f});
            for (float x = -len * 0.5f + 4; x < len * 0.5f - 2; x += 8) {
                b.SetColor(Rgb(170, 174, 184)).Box({x, 6, -0.25f}, {6.5f, 9, 0.1f});
                b.SetColor(Rgb(255, 252, 240)).Box({x, 11.2f, -0.32f}, {6.0f, 0.35f, 0.1f});
            }
            b.SetColor(Rgb(40, 44, 56)).Box({0, 12.6f, -0.3f}, {len, 0.8f, 0.2f});
            b.Pop();
        };
        wall({0, -0.3f, 24}, 0, 60);
        wall({-30, -0.3f, 4}, -90, 40);
        wall({30, -0.3f, 4}, 90, 40);
        // A banner on the back wall in the brand's colours.
        b.SetColor(Rgb(30, 84, 170)).Box({0, 8.5f, 23.6f}, {18, 2.4f, 0.1f});
        b.SetColor(Rgb(240, 200, 40)).Box({0, 7.1f, 23.6f}, {18, 0.3f, 0.1f});
    });
    ModelLibrary::Register("models/garage_turntable", [](MeshBuilder& b) {
        b.SetColor(Rgb(70, 72, 80)).Cylinder({0, -0.15f, 0}, 7.0f, 0.3f, Axis::Y, 32);
        b.SetColor(Rgb(200, 160, 40)).Cylinder({0, -0.14f, 0}, 7.2f, 0.26f, Axis::Y, 32);
    });
    return true;
}();
} // namespace
