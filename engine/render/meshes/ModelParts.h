#pragma once
// Shared pieces of the generated models (wheels, bogies, window rows, side profiles).
#include "engine/render/MeshBuilder.h"

#include <initializer_list>
#include <vector>

namespace engine::parts {

inline Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

/// Maps an outline drawn in the side view (x = along +Z, y = up) to the model, extruded across
/// the width from x0 to x1.
inline void SideProfile(MeshBuilder& b, std::initializer_list<Vector2> outline, float x0,
                        float x1) {
    Matrix4x4 m;
    m.m[0] = 0;
    m.m[1] = 0;
    m.m[2] = 1; // local x -> world z
    m.m[4] = 0;
    m.m[5] = 1;
    m.m[6] = 0; // local y -> world y
    m.m[8] = 1;
    m.m[9] = 0;
    m.m[10] = 0; // local z -> world x
    b.Push(m);
    std::vector<Vector2> o(outline);
    b.Prism(o, x0, x1);
    b.Pop();
}

/// A bogie centred at `z`: two wheelsets (tyres on the rails, the lowest point at rail top),
/// side frames outside the wheels with axle boxes and springs, and a bolster up to the
/// underframe, so the wheels read as carrying the body.
inline void Bogie(MeshBuilder& b, float z, const Color& frame, float wheelBase = 2.4f) {
    b.SetSurface(Surface::Plain);
    const Color steel = Rgb(44, 44, 48), tyre = Rgb(150, 146, 140);
    for (float dz : {-wheelBase * 0.5f, wheelBase * 0.5f}) {
        b.SetColor(steel).Cylinder({0, 0.46f, z + dz}, 0.1f, 1.5f, MeshBuilder::Axis::X, 6);
        for (float x : {-0.75f, 0.75f}) {
            b.SetColor(tyre).Cylinder({x, 0.46f, z + dz}, 0.46f, 0.13f, MeshBuilder::Axis::X, 12);
            b.SetColor(steel).Cylinder({x * 1.1f, 0.46f, z + dz}, 0.34f, 0.05f,
                                       MeshBuilder::Axis::X, 10);
        }
    }
    for (float s : {-1.0f, 1.0f}) {
        float x = s * 1.0f;
        b.SetColor(frame).Box({x, 0.62f, z}, {0.14f, 0.32f, wheelBase + 1.1f}); // side frame
        b.Box({x, 0.8f, z}, {0.16f, 0.12f, wheelBase * 0.55f});
        for (float dz : {-wheelBase * 0.5f, wheelBase * 0.5f}) {
            b.SetColor(steel).Box({x, 0.46f, z + dz}, {0.22f, 0.26f, 0.32f}); // axle box
            b.SetColor(Rgb(150, 40, 30))
                .Cylinder({x, 0.78f, z + dz}, 0.09f, 0.18f, MeshBuilder::Axis::Y, 6);
        }
    }
    b.SetColor(frame).Box({0, 0.88f, z}, {2.1f, 0.2f, 0.7f}); // bolster to the underframe
    b.SetColor(steel).Box({0, 0.6f, z}, {1.7f, 0.12f, 0.3f});
}

/// A row of window panes on both sides between z0 and z1.
inline void Windows(MeshBuilder& b, float halfWidth, float y0, float y1, float z0, float z1,
                    int count, const Color& glass, float gap = 0.35f) {
    b.SetSurface(Surface::Plain, true).SetColor(glass); // lit inside at night
    float pitch = (z1 - z0) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        float zc = z0 + pitch * (static_cast<float>(i) + 0.5f);
        for (float s : {-1.0f, 1.0f})
            b.Box({s * (halfWidth + 0.02f), (y0 + y1) * 0.5f, zc}, {0.05f, y1 - y0, pitch - gap});
    }
    b.SetSurface(Surface::Plain);
}

/// Doors (darker panels) on both sides at the given positions.
inline void Doors(MeshBuilder& b, float halfWidth, std::initializer_list<float> zs, const Color& c,
                  float y0 = 1.2f, float y1 = 3.4f) {
    b.SetSurface(Surface::Plain).SetColor(c);
    for (float z : zs)
        for (float s : {-1.0f, 1.0f})
            b.Box({s * (halfWidth + 0.03f), (y0 + y1) * 0.5f, z}, {0.06f, y1 - y0, 1.3f});
}

/// A horizontal livery band on both sides.
inline void Band(MeshBuilder& b, float halfWidth, float y0, float y1, float z0, float z1,
                 const Color& c) {
    b.SetSurface(Surface::Plain).SetColor(c);
    for (float s : {-1.0f, 1.0f})
        b.Box({s * (halfWidth + 0.01f), (y0 + y1) * 0.5f, (z0 + z1) * 0.5f},
              {0.03f, y1 - y0, z1 - z0});
}

/// Buffers and coupler at both ends.
inline void Ends(MeshBuilder& b, float halfLength) {
    b.SetSurface(Surface::Plain).SetColor(Rgb(30, 30, 30));
    for (float s : {-1.0f, 1.0f}) {
        b.Box({0, 1.05f, s * (halfLength + 0.25f)}, {0.3f, 0.3f, 0.5f});
        for (float x : {-0.85f, 0.85f})
            b.Cylinder({x, 1.05f, s * (halfLength + 0.2f)}, 0.17f, 0.4f, MeshBuilder::Axis::Z, 8);
    }
}

} // namespace engine::parts
