// The driver's cab: the interior shell and desk, and the moving parts as separate models so
// that they can turn: the throttle lever, the brake handle, the turn lever, gauge dials and
// needles. Each moving part has its pivot at its origin and turns about its local X axis
// (the needle about Z). The cab origin is the driver's eye point's floor: +Z looks out of
// the front window.
#include "engine/render/meshes/ModelLibrary.h"
#include "engine/render/meshes/ModelParts.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

using namespace parts;

namespace {

void Lever(MeshBuilder& b, const Color& knob, float length) {
    b.SetColor(Rgb(40, 40, 44)).Box({0, 0, 0}, {0.12f, 0.08f, 0.12f});
    b.SetColor(Rgb(170, 170, 176))
        .Cylinder({0, length * 0.5f, 0}, 0.018f, length, MeshBuilder::Axis::Y, 6);
    b.SetColor(knob).Sphere({0, length, 0}, 0.045f, 8);
}

const bool kRegistered = [] {
    ModelLibrary::Register("models/cab_interior", [](MeshBuilder& b) {
        const Color wall = Rgb(200, 204, 196), dark = Rgb(52, 56, 60), desk = Rgb(70, 76, 82);
        b.SetColor(Rgb(60, 60, 62)).Box({0, -0.02f, 0.6f}, {2.8f, 0.04f, 2.6f}); // floor
        // Front wall below and pillars around the windscreen (the window itself is open).
        b.SetColor(wall).Box({0, 0.5f, 1.9f}, {2.8f, 1.0f, 0.06f});
        b.Box({0, 2.25f, 1.9f}, {2.8f, 0.5f, 0.06f});
        for (float x : {-1.3f, 1.3f})
            b.Box({x, 1.5f, 1.9f}, {0.2f, 1.0f, 0.06f});
        for (float s : {-1.0f, 1.0f}) {
            b.Box({s * 1.4f, 0.5f, 0.6f}, {0.06f, 1.0f, 2.6f});
            b.Box({s * 1.4f, 2.25f, 0.6f}, {0.06f, 0.5f, 2.6f});
            b.Box({s * 1.4f, 1.5f, -0.5f}, {0.06f, 1.0f, 0.4f});
        }
        b.Box({0, 2.5f, 0.6f}, {2.8f, 0.06f, 2.6f});                  // ceiling
        b.SetColor(dark).Box({0, 1.25f, -0.7f}, {2.8f, 2.5f, 0.06f}); // back wall
        // The desk slopes up towards the window.
        b.SetColor(desk);
        SideProfile(b, {{0.9f, 0.0f}, {1.85f, 0.0f}, {1.85f, 1.0f}, {1.2f, 1.05f}, {0.9f, 0.85f}},
                    -1.3f, 1.3f);
        b.SetColor(dark).Box({0, 0.87f, 1.05f}, {2.4f, 0.04f, 0.3f});
        // Seat.
        b.SetColor(Rgb(40, 60, 110)).Box({0, 0.5f, -0.1f}, {0.6f, 0.1f, 0.55f});
        b.Box({0, 0.9f, -0.36f}, {0.6f, 0.7f, 0.1f});
        b.SetColor(dark).Cylinder({0, 0.25f, -0.1f}, 0.05f, 0.5f, MeshBuilder::Axis::Y, 6);
    });
    ModelLibrary::Register("models/cab_throttle_lever",
                           [](MeshBuilder& b) { Lever(b, Rgb(30, 160, 60), 0.32f); });
    ModelLibrary::Register("models/cab_brake_handle", [](MeshBuilder& b) {
        b.SetColor(Rgb(40, 40, 44)).Cylinder({0, 0, 0}, 0.07f, 0.06f, MeshBuilder::Axis::Y, 10);
        b.SetColor(Rgb(170, 170, 176)).Box({0, 0.05f, 0.13f}, {0.04f, 0.03f, 0.26f});
        b.SetColor(Rgb(200, 30, 30))
            .Cylinder({0, 0.1f, 0.26f}, 0.035f, 0.1f, MeshBuilder::Axis::Y, 8);
    });
    ModelLibrary::Register("models/cab_turn_lever",
                           [](MeshBuilder& b) { Lever(b, Rgb(240, 190, 30), 0.24f); });
    // A round dial facing -Z (towards the driver), 0.22 m across, white face with a scale.
    ModelLibrary::Register("models/cab_gauge", [](MeshBuilder& b) {
        b.SetColor(Rgb(30, 30, 32))
            .Cylinder({0, 0, 0.015f}, 0.12f, 0.03f, MeshBuilder::Axis::Z, 20);
        b.SetColor(Rgb(245, 245, 240))
            .Cylinder({0, 0, -0.002f}, 0.105f, 0.01f, MeshBuilder::Axis::Z, 20);
        b.SetColor(Rgb(20, 20, 20));
        // Ticks over 270 degrees, from lower left (zero) clockwise to lower right.
        for (int i = 0; i <= 10; ++i) {
            float a = (225.0f - 27.0f * i) * Mathf::Deg2Rad;
            Vector3 p{std::cos(a) * 0.085f, std::sin(a) * 0.085f, -0.009f};
            b.Push(p, {0, 0, (225.0f - 27.0f * i)});
            b.Box({0, 0, 0}, {i % 5 == 0 ? 0.03f : 0.018f, 0.006f, 0.004f});
            b.Pop();
        }
        b.SetColor(Rgb(210, 40, 30));
        for (int i = 8; i <= 10; ++i) {
            float a = (225.0f - 27.0f * i) * Mathf::Deg2Rad;
            b.Box({std::cos(a) * 0.07f, std::sin(a) * 0.07f, -0.009f}, {0.012f, 0.012f, 0.004f});
        }
    });
    // Needle pointing +Y from the pivot; turn it about Z.
    ModelLibrary::Register("models/gauge_needle", [](MeshBuilder& b) {
        b.SetColor(Rgb(220, 30, 20)).Box({0, 0.04f, -0.012f}, {0.008f, 0.09f, 0.004f});
        b.SetColor(Rgb(30, 30, 30))
            .Cylinder({0, 0, -0.012f}, 0.012f, 0.006f, MeshBuilder::Axis::Z, 10);
    });
    return true;
}();

} // namespace

} // namespace engine
