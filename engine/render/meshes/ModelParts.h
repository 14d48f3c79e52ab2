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

/// Two wheelsets under a bogie frame centred at `z`.
inline void Bogie(MeshBuilder& b, float z, const Color& frame, float wheelBase = 2.4f) {
    b.SetColor(frame).Box({0, 0.75f, z}, {2.3f, 0.35f, wheelBase + 0.9f});
    b.SetColor(Rgb(40, 40, 44));
    for (float dz : {-wheelBase * 0.5f, wheelBase * 0.5f}) {
        b.Cylinder({0, 0.46f, z + dz}, 0.12f, 1.6f, MeshBuilder::Axis::X, 6);
        for (float x : {-0.75f, 0.75f})
            b.Cylinder({x, 0.46f, z + dz}, 0.46f, 0.14f, MeshBuilder::Axis::X, 10);
    }
}

/// A row of window panes on both sides between z0 and z1.
inline void Windows(MeshBuilder& b, float halfWidth, float y0, float y1, float z0, float z1,
                    int count, const Color& glass, float gap = 0.35f) {
    b.SetColor(glass);
    float pitch = (z1 - z0) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        float zc = z0 + pitch * (static_cast<float>(i) + 0.5f);
        for (float s : {-1.0f, 1.0f})
            b.Box({s * (halfWidth + 0.02f), (y0 + y1) * 0.5f, zc}, {0.05f, y1 - y0, pitch - gap});
    }
}

/// Doors (darker panels) on both sides at the given positions.
inline void Doors(MeshBuilder& b, float halfWidth, std::initializer_list<float> zs, const Color& c,
                  float y0 = 1.2f, float y1 = 3.4f) {
    b.SetColor(c);
    for (float z : zs)
        for (float s : {-1.0f, 1.0f})
            b.Box({s * (halfWidth + 0.03f), (y0 + y1) * 0.5f, z}, {0.06f, y1 - y0, 1.3f});
}

/// A horizontal livery band on both sides.
inline void Band(MeshBuilder& b, float halfWidth, float y0, float y1, float z0, float z1,
                 const Color& c) {
    b.SetColor(c);
    for (float s : {-1.0f, 1.0f})
        b.Box({s * (halfWidth + 0.01f), (y0 + y1) * 0.5f, (z0 + z1) * 0.5f},
              {0.03f, y1 - y0, z1 - z0});
}

/// Buffers and coupler at both ends.
inline void Ends(MeshBuilder& b, float halfLength) {
    b.SetColor(Rgb(30, 30, 30));
    for (float s : {-1.0f, 1.0f}) {
        b.Box({0, 1.05f, s * (halfLength + 0.25f)}, {0.3f, 0.3f, 0.5f});
        for (float x : {-0.85f, 0.85f})
            b.Cylinder({x, 1.05f, s * (halfLength + 0.2f)}, 0.17f, 0.4f, MeshBuilder::Axis::Z, 8);
    }
}

} // namespace engine::parts
