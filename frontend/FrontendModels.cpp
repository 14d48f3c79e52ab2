// The front end's own low-poly models, registered with the model library like the world's:
// the level map (ground, road, markers, stars, flare, the small train figure) and the garage
// turntable. Metres, +Y up; the map is drawn at one unit per metre with markers 2.8 m apart.
#include "engine/render/MeshBuilder.h"
#include "engine/render/meshes/ModelLibrary.h"

using namespace engine;

namespace {
Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}
using Axis = MeshBuilder::Axis;

const bool registered = [] {
    ModelLibrary::Register("models/map_ground", [](MeshBuilder& b) { // 1 x 1, scale to fit
        b.SetColor(Rgb(96, 160, 80)).Box({0, -0.05f, 0}, {1, 0.1f, 1});
    });
    ModelLibrary::Register("models/map_road", [](MeshBuilder& b) { // 0.5 wide, 1 m along Z
        b.SetColor(Rgb(150, 140, 120)).Box({0, 0.01f, 0}, {0.5f, 0.02f, 1});
    });
    ModelLibrary::Register("models/map_marker", [](MeshBuilder& b) {
        b.SetColor(Rgb(235, 235, 240)).Cylinder({0, 0.06f, 0}, 0.55f, 0.12f, Axis::Y, 16);
        b.SetColor(Rgb(200, 60, 40)).Cylinder({0, 0.16f, 0}, 0.42f, 0.08f, Axis::Y, 16);
        b.SetColor(Rgb(60, 60, 66)).Cylinder({0, 0.55f, -0.25f}, 0.04f, 0.8f, Axis::Y, 6);
    });
    ModelLibrary::Register("models/map_signal", [](MeshBuilder& b) { // green lamp on a post
        b.SetColor(Rgb(60, 60, 66)).Cylinder({0, 0.35f, 0}, 0.03f, 0.7f, Axis::Y, 6);
        b.SetColor(Rgb(40, 220, 80)).Sphere({0, 0.75f, 0}, 0.1f, 8);
    });
    ModelLibrary::Register("models/map_star", [](MeshBuilder& b) {
        b.SetColor(Rgb(255, 210, 40)).Cone({0, 0, 0}, 0.22f, 0.0f, 0.12f, Axis::Y, 5);
        b.Cone({0, 0, 0}, 0.22f, 0.0f, -0.05f, Axis::Y, 5);
    });
    ModelLibrary::Register("models/map_flare", [](MeshBuilder& b) { // flat cross of light
        b.SetColor(Rgb(255, 240, 150)).Box({0, 0, 0}, {1.5f, 0.16f, 0.02f});
        b.Box({0, 0, 0}, {0.16f, 1.5f, 0.02f});
    });
    ModelLibrary::Register("models/map_train", [](MeshBuilder& b) { // 1.2 m toy engine on +Z
        b.SetColor(Rgb(30, 90, 200)).Box({0, 0.25f, 0}, {0.4f, 0.3f, 1.2f});
        b.SetColor(Rgb(240, 240, 240)).Box({0, 0.45f, -0.25f}, {0.36f, 0.2f, 0.5f});
        b.SetColor(Rgb(30, 30, 30)).Box({0, 0.08f, 0}, {0.44f, 0.12f, 1.0f});
    });
    ModelLibrary::Register("models/garage_turntable", [](MeshBuilder& b) {
        b.SetColor(Rgb(70, 72, 80)).Cylinder({0, -0.15f, 0}, 7.0f, 0.3f, Axis::Y, 32);
        b.SetColor(Rgb(200, 160, 40)).Cylinder({0, -0.14f, 0}, 7.2f, 0.26f, Axis::Y, 32);
    });
    return true;
}();
} // namespace
