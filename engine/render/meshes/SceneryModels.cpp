// Scenery for the scenery sets (content/levels/settings.json names them): trees, buildings,
// line-side things (fences, poles, lamps, walls, hedges), a ground tile per set, water, banks for
// cuttings, a bridge, and the halo models levels switch on at night (lamp_glow, window_glow_*,
// drawn with the unlit "materials/glow"). Roots and foundations at the origin, +Z forward, metres.
// Surfaces carry their detail pattern (grass, bark, brick, tiles, ...) and windows and lamps glow
// at night.
#include "engine/render/meshes/ModelLibrary.h"
#include "engine/render/meshes/ModelParts.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

using namespace parts;

namespace {

const Color kBark = Rgb(92, 68, 46);
const Color kWindow = Rgb(52, 64, 80);

/// A small deterministic jitter in -1..1 for variety between the parts of one model.
float Jit(int i, int salt) {
    // Unsigned arithmetic wraps modulo 2^32, so the large products are well defined and the same
    // arguments give the same value on every run.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The low 16 bits, 0 to 65535, divide down to 0 to 2 and then shift to -1 to 1.
    return static_cast<float>(h & 0xffff) / 32767.5f - 1.0f;
}

// A tapering six-sided trunk from the ground up to `h`. Wood and the bark colour stay set on the
// builder afterwards, so a caller must choose its own surface before it draws leaves.
void Trunk(MeshBuilder& b, float h, float r) {
    b.SetSurface(Surface::Wood)
        .SetColor(kBark)
        .Cone({0, 0, 0}, r, r * 0.6f, h, MeshBuilder::Axis::Y, 6);
}

/// A conifer of `tiers` cones, each a little turned and tinted, optionally snow-capped.
void Conifer(MeshBuilder& b, float h, const Color& leaf, int tiers, bool snow) {
    // The trunk reaches 0.3 h and the lowest cone starts at 0.18 h, so the trunk's top is hidden
    // in the foliage.
    Trunk(b, h * 0.3f, h * 0.045f);
    for (int t = 0; t < tiers; ++t) {
        // `f` starts at 0 and stays below 1; higher tiers are narrower and shorter. With h = 8 and
        // 3 tiers the bases are at 1.44, 3.25 and 5.07 m and the radii are 2.4, 1.87 and 1.33 m.
        // The last tip is at 7.79 m, so `h` is only roughly the height: 13 m with 4 tiers gives
        // 13.26 m.
        float f = static_cast<float>(t) / tiers;
        float base = h * (0.18f + 0.68f * f);
        float r = h * (0.3f - 0.2f * f);
        float th = h * (0.42f - 0.12f * f);
        b.SetSurface(Surface::Foliage).SetColor(leaf * (0.9f + 0.12f * f + 0.05f * Jit(t, 1)));
        // Seven-sided cones repeat every 51.4 degrees, so steps of 23 keep the edges of
        // neighbouring tiers from lining up.
        b.Push({0, 0, 0}, {0, 23.0f * t, 0});
        b.Cone({0, base, 0}, r, 0, th, MeshBuilder::Axis::Y, 7);
        if (snow) {
            b.SetSurface(Surface::Plain).SetColor(Rgb(238, 242, 248));
            // At 0.45 of its height the green cone has narrowed to 0.55 r. The snow starts there
            // at 0.58 r and ends at 1.01 of the height, so it stays just outside the green up to
            // the tip.
            b.Cone({0, base + th * 0.45f, 0}, r * 0.58f, 0, th * 0.56f, MeshBuilder::Axis::Y, 7);
        }
        b.Pop();
    }
}

/// A broadleaf tree: a trunk with two branches and a crown of overlapping leaf clumps.
void Broadleaf(MeshBuilder& b, float h, const Color& leaf, int salt) {
    Trunk(b, h * 0.45f, h * 0.05f);
    b.SetColor(kBark);
    b.Push({0, h * 0.35f, 0}, {0, 0, 35});
    // In the tilted frame this spans -0.01 h to 0.21 h, which puts the lower end inside the trunk
    // and hides the joint. The Wood surface is still set from Trunk.
    b.Cylinder({0, h * 0.1f, 0}, h * 0.02f, h * 0.22f, MeshBuilder::Axis::Y, 5);
    b.Pop();
    b.SetSurface(Surface::Foliage);
    const int clumps = 6;
    for (int i = 0; i < clumps; ++i) {
        // Steps of 2.4 radians, about 137.5 degrees, spread the five outer clumps round the crown
        // without two lining up; `salt` turns the whole ring. Clump 0 sits on the axis and is
        // larger, filling the middle.
        float a = i * 2.4f + salt;
        float rr = i == 0 ? 0 : h * 0.16f;
        Vector3 c{std::cos(a) * rr, h * (0.62f + 0.1f * Jit(i, salt)), std::sin(a) * rr};
        // A different salt from the height's, so that a clump's shade does not follow its height.
        b.SetColor(leaf * (0.88f + 0.14f * Jit(i, salt + 5)));
        b.Sphere(c, h * (i == 0 ? 0.3f : 0.2f), 6);
    }
}

/// A house of `w` x `d` x `h` with a gable roof, windows on all sides (they glow at night),
/// a door and a chimney.
void House(MeshBuilder& b, float w, float d, float h, const Color& wall, const Color& roof,
           Surface wallSurface = Surface::Brick) {
    // The foundation is 0.4 m high and stands out 0.1 m on each side. The wall box starts on top
    // of it and ends at `h`: for h = 6 its centre is at 3.2 m and its height is 5.6 m.
    b.SetSurface(Surface::Concrete)
        .SetColor(wall * 0.7f)
        .Box({0, 0.2f, 0}, {w + 0.2f, 0.4f, d + 0.2f});
    b.SetSurface(wallSurface).SetColor(wall).Box({0, h * 0.5f + 0.2f, 0}, {w, h - 0.4f, d});
    // Gable ends carry the wall; the roof overhangs.
    b.Push({0, h, 0}, {0, 90, 0});
    // Prism takes an outline in X and Y and extrudes it along Z. The quarter turn about Y puts the
    // extrusion along the width, so the ridge runs along X and the gables face +X and -X. Both
    // outlines are symmetric, so the direction of the turn does not matter. The ridge rises 0.3 w,
    // or 2.7 m for w = 9.
    const Vector2 gableWall[] = {{-d * 0.5f, 0}, {0, w * 0.3f}, {d * 0.5f, 0}};
    b.Prism(gableWall, -w * 0.5f, w * 0.5f);
    b.SetSurface(Surface::Tiles).SetColor(roof);
    // A bent slab 0.2 m thick, measured vertically: three points along the underside, then three
    // back along the top. It overhangs the eaves walls by 0.45 m and the gables by 0.35 m. The
    // outline is concave at the lower ridge point.
    const Vector2 roofShape[] = {{-d * 0.5f - 0.45f, -0.2f}, {0, w * 0.3f + 0.25f},
                                 {d * 0.5f + 0.45f, -0.2f},  {d * 0.5f + 0.45f, 0.0f},
                                 {0, w * 0.3f + 0.45f},      {-d * 0.5f - 0.45f, 0.0f}};
    b.Prism(roofShape, -w * 0.5f - 0.35f, w * 0.5f + 0.35f);
    b.Pop();
    // Starts under the roof and ends above the ridge. For w = 9 and h = 6 it spans 6.95 to 10.1 m,
    // while the roof's top is at 9.15 m.
    b.SetSurface(Surface::Brick)
        .SetColor(roof * 0.75f)
        .Box({w * 0.25f, h + w * 0.28f, d * 0.15f}, {0.7f, w * 0.35f, 0.7f});
    // The minimum of 1 gives even a tiny house a window and keeps the divisions by `cols` and
    // `side` from dividing by zero. A 9 x 7 x 6 m house gets 3 columns, at x = -3, 0 and 3, and
    // one row.
    int cols = std::max(1, static_cast<int>(w / 2.8f));
    int rows = std::max(1, static_cast<int>((h - 0.5f) / 2.9f));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            float x = -w * 0.5f + w * (c + 0.5f) / cols;
            float y = 1.7f + r * 2.9f;
            for (float s : {-1.0f, 1.0f}) {
                // With an even `cols` this is the column on the +X side of the middle: 2 columns
                // on a 7 m house put the door at x = 1.75. The door box below computes the same
                // column, so both must change together.
                if (r == 0 && c == cols / 2 && s < 0) continue; // the door's place
                b.SetSurface(Surface::Plain).SetColor(Rgb(235, 235, 228));
                b.Box({x, y, s * (d * 0.5f + 0.02f)}, {1.25f, 1.45f, 0.04f});
                b.SetSurface(Surface::Plain, true).SetColor(kWindow);
                // The pane's face stands 0.03 m in front of the frame's, so the two do not share a
                // plane and flicker.
                b.Box({x, y, s * (d * 0.5f + 0.05f)}, {1.0f, 1.2f, 0.04f});
            }
        }
    int side = std::max(1, static_cast<int>(d / 3.2f));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < side; ++c) {
            float z = -d * 0.5f + d * (c + 0.5f) / side;
            for (float s : {-1.0f, 1.0f}) {
                b.SetSurface(Surface::Plain, true).SetColor(kWindow);
                b.Box({s * (w * 0.5f + 0.04f), 1.7f + r * 2.9f, z}, {0.05f, 1.2f, 0.9f});
            }
        }
    b.SetSurface(Surface::Wood)
        .SetColor(Rgb(96, 62, 40))
        .Box({-w * 0.5f + w * (cols / 2 + 0.5f) / cols, 1.3f, -d * 0.5f - 0.04f},
             {1.1f, 2.2f, 0.06f});
    // Parts that a model adds after the house would otherwise inherit the wood surface.
    b.SetSurface(Surface::Plain);
}

/// A flat-roofed block with rows of windows (flats, shops, offices).
void Block(MeshBuilder& b, float w, float d, float h, const Color& wall, Surface s, float floorH,
           const Color& shopfront = Color::clear()) {
    b.SetSurface(s).SetColor(wall).Box({0, h * 0.5f, 0}, {w, h, d});
    b.SetSurface(Surface::Concrete)
        .SetColor(wall * 0.75f)
        .Box({0, h + 0.2f, 0}, {w + 0.3f, 0.4f, d + 0.3f});
    // 18 m at 3.4 m a floor gives 5 floors, and 12 m gives 4 columns at x = -4.5, -1.5, 1.5 and
    // 4.5. models/window_glow_tall repeats these positions as plain numbers, so change them
    // together.
    int floors = std::max(1, static_cast<int>(h / floorH));
    int cols = std::max(1, static_cast<int>(w / 3.0f));
    for (int f = 0; f < floors; ++f)
        for (int c = 0; c < cols; ++c)
            for (float sd : {-1.0f, 1.0f}) {
                float x = -w * 0.5f + w * (c + 0.5f) / cols;
                float y = f * floorH + floorH * 0.55f;
                // An alpha above 0 is the switch for a shop: the ground floor then gets one wide
                // pane on each side instead of separate windows.
                if (f == 0 && shopfront.a > 0) continue;
                b.SetSurface(Surface::Plain, true).SetColor(kWindow);
                b.Box({x, y, sd * (d * 0.5f + 0.03f)}, {1.5f, floorH * 0.45f, 0.05f});
            }
    if (shopfront.a > 0) {
        for (float sd : {-1.0f, 1.0f}) {
            b.SetSurface(Surface::Plain, true).SetColor(Rgb(70, 84, 96));
            // The pane and awning have fixed heights, up to 3.3 m, whatever `floorH` is. With 3 m
            // floors the first windows above start at 3.98 m and clear the awning.
            b.Box({0, 1.5f, sd * (d * 0.5f + 0.04f)}, {w - 1.0f, 2.2f, 0.05f});
            b.SetSurface(Surface::Plain).SetColor(shopfront);
            b.Box({0, 3.0f, sd * (d * 0.5f + 0.3f)}, {w - 0.6f, 0.6f, 0.6f}); // awning and sign
        }
    }
    b.SetSurface(Surface::Plain);
}

/// A ground tile of 100 x 100 m in 10 m squares with gentle shade variation around `c`.
void GroundTile(MeshBuilder& b, const Color& a, const Color& c2, Surface s) {
    const int n = 10;
    const float sz = 10.0f;
    b.SetSurface(s);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The product of sine and cosine lies in -1 to 1, so `v` stays in 0 to 1. It depends
            // on the square's indices alone, so each tile repeats the same pattern.
            float v = 0.5f + 0.5f * std::sin(i * 1.7f + j * 2.3f) * std::cos(i * 0.9f - j * 1.1f);
            b.SetColor(Color::Lerp(a, c2, v));
            float x = -50 + i * sz, z = -50 + j * sz;
            // By the right-hand rule this corner order gives a normal that points up; reversing it
            // would turn the square over. The field and bank quads below keep the same order.
            b.Quad({x, 0, z}, {x, 0, z + sz}, {x + sz, 0, z + sz}, {x + sz, 0, z});
        }
    b.SetSurface(Surface::Plain);
}

// Runs during static initialisation and only stores the lambdas; a shape is drawn when
// ModelLibrary::Build asks for it. Names must be unique, as a repeated one silently replaces the
// earlier builder.
const bool kRegistered = [] {
    // Trees.
    ModelLibrary::Register("models/tree",
                           [](MeshBuilder& b) { Conifer(b, 8, Rgb(44, 104, 52), 3, false); });
    ModelLibrary::Register("models/tree_pine",
                           [](MeshBuilder& b) { Conifer(b, 13, Rgb(38, 88, 50), 4, false); });
    ModelLibrary::Register("models/tree_snow",
                           [](MeshBuilder& b) { Conifer(b, 9, Rgb(40, 84, 56), 3, true); });
    ModelLibrary::Register("models/tree_round",
                           [](MeshBuilder& b) { Broadleaf(b, 7, Rgb(84, 138, 52), 1); });
    ModelLibrary::Register("models/tree_birch", [](MeshBuilder& b) {
        b.SetSurface(Surface::Plain)
            .SetColor(Rgb(226, 222, 210))
            .Cone({0, 0, 0}, 0.2f, 0.12f, 5.5f, MeshBuilder::Axis::Y, 6);
        // The bands' corners reach 0.24 m from the axis, beyond the trunk's 0.2 m radius, so they
        // show as dark marks on the bark.
        b.SetColor(Rgb(40, 40, 40));
        for (int i = 0; i < 4; ++i)
            b.Box({0, 0.8f + i * 1.1f, 0}, {0.34f, 0.08f, 0.34f});
        b.SetSurface(Surface::Foliage);
        for (int i = 0; i < 5; ++i) {
            b.SetColor(Rgb(120, 164, 60) * (0.9f + 0.1f * Jit(i, 9)));
            float a = i * 2.1f;
            // Going up, the clumps shrink: centres from 5.2 to 6.6 m, radii from 1.3 to 0.9 m. The
            // crown spans 3.9 to 7.5 m and hides the trunk's top at 5.5 m.
            b.Sphere({std::cos(a) * 0.7f, 5.2f + i * 0.35f, std::sin(a) * 0.7f}, 1.3f - i * 0.1f,
                     6);
        }
    });
    ModelLibrary::Register("models/bush", [](MeshBuilder& b) {
        b.SetSurface(Surface::Foliage);
        for (int i = 0; i < 4; ++i) {
            b.SetColor(Rgb(70, 118, 48) * (0.9f + 0.12f * Jit(i, 3)));
            float a = i * 1.9f;
            // With centres at 0.7 m and a radius of 0.9 m, the clumps sink 0.2 m into the ground
            // instead of resting on points.
            b.Sphere({std::cos(a) * 0.6f, 0.7f, std::sin(a) * 0.6f}, 0.9f, 6);
        }
    });
    ModelLibrary::Register("models/palm", [](MeshBuilder& b) {
        b.SetSurface(Surface::Wood).SetColor(Rgb(140, 110, 74));
        // Segments are 1.35 m tall at a 1.3 m pitch, so they overlap by 0.05 m. Each starts wider
        // than the one below ends, 0.26 m on 0.22 m for the second, which makes the rings.
        for (int i = 0; i < 6; ++i) // a leaning, segmented trunk
            b.Cone({i * 0.12f, i * 1.3f, 0}, 0.28f - i * 0.02f, 0.22f - i * 0.02f, 1.35f,
                   MeshBuilder::Axis::Y, 6);
        b.SetSurface(Surface::Foliage).SetColor(Rgb(60, 130, 56));
        for (int i = 0; i < 7; ++i) {
            b.Push({0.72f, 7.8f, 0}, {20, i * 51.4f, 0});
            const Vector2 leaf[] = {{0, 0}, {0.5f, 0.15f}, {3.2f, -1.0f}, {0.5f, -0.15f}};
            // This turn lays the outline flat within the frond's own frame, so the 0.06 m
            // extrusion becomes its thickness. Both pushes must be popped before the next frond,
            // or the turns would add up.
            b.Push({0, 0, 0}, {-90, 0, 0});
            b.Prism(leaf, -0.03f, 0.03f);
            b.Pop();
            b.Pop();
        }
    });
    // A boulder resting on a broad base at ground level (0.45 m below the line) with a
    // smaller stone at its foot: a round low-poly stone would stand on its point.
    ModelLibrary::Register("models/rock", [](MeshBuilder& b) {
        b.SetSurface(Surface::Gravel).SetColor(Rgb(128, 124, 118));
        b.Push({0, -0.47f, 0}, {0, 20, 0}, {1.5f, 1.0f, 1.1f});
        b.Cone({0, 0, 0}, 1.0f, 0.62f, 0.85f, MeshBuilder::Axis::Y, 6);
        // Starts at the height and radius where the cone below ends, 0.85 m and 0.62 m, so the
        // joint is closed. The smaller stone is stacked the same way.
        b.Cone({0, 0.85f, 0}, 0.62f, 0.2f, 0.35f, MeshBuilder::Axis::Y, 6);
        b.Pop();
        b.SetColor(Rgb(110, 106, 100));
        b.Push({1.3f, -0.47f, 0.5f}, {0, 50, 0});
        b.Cone({0, 0, 0}, 0.55f, 0.3f, 0.4f, MeshBuilder::Axis::Y, 5);
        b.Cone({0, 0.4f, 0}, 0.3f, 0.08f, 0.15f, MeshBuilder::Axis::Y, 5);
        b.Pop();
    });
    // Buildings.
    ModelLibrary::Register("models/building", [](MeshBuilder& b) {
        House(b, 9, 7, 6, Rgb(222, 210, 190), Rgb(150, 62, 48));
    });
    ModelLibrary::Register("models/house_small", [](MeshBuilder& b) {
        House(b, 7, 6, 3.6f, Rgb(236, 226, 200), Rgb(90, 80, 84), Surface::Concrete);
    });
    ModelLibrary::Register("models/station_building", [](MeshBuilder& b) {
        House(b, 16, 8, 5, Rgb(200, 170, 140), Rgb(120, 48, 40));
        // The layers stack outwards: the board spans z = -4.07 to -4.17 and the white strip -4.17
        // to -4.19. These depths are written for d = 8 and must follow any change to it.
        b.SetSurface(Surface::Plain)
            .SetColor(Rgb(30, 60, 120))
            .Box({0, 4.3f, -4.12f}, {5, 0.9f, 0.1f});
        b.SetColor(Rgb(240, 240, 240)).Box({0, 4.3f, -4.18f}, {4.4f, 0.3f, 0.02f});
        b.SetSurface(Surface::Plain, true)
            .SetColor(Rgb(255, 236, 180))
            .Box({0, 5.0f, -4.2f}, {0.4f, 0.25f, 0.25f});
    });
    ModelLibrary::Register("models/barn", [](MeshBuilder& b) {
        House(b, 14, 9, 6, Rgb(150, 44, 36), Rgb(70, 70, 74), Surface::Wood);
        // House has already drawn its own door here, with its face at z = -4.57. The gate's face
        // at -4.60 and its 4 m width hide that door, so this depth must follow `d`.
        b.SetSurface(Surface::Wood)
            .SetColor(Rgb(230, 224, 210))
            .Box({0, 2.2f, -4.56f}, {4.0f, 4.0f, 0.08f});
    });
    ModelLibrary::Register("models/church", [](MeshBuilder& b) {
        House(b, 9, 18, 8, Rgb(214, 206, 190), Rgb(80, 84, 92), Surface::Brick);
        // The tower spans z = -8.75 to -13.25, cutting 0.25 m into the nave, whose front wall is
        // at -9, and covering the door from House. The spire adds 8 m to its 18 m.
        b.SetSurface(Surface::Brick)
            .SetColor(Rgb(204, 196, 180))
            .Box({0, 9, -11}, {4.5f, 18, 4.5f});
        b.SetSurface(Surface::Tiles)
            .SetColor(Rgb(70, 76, 84))
            .Cone({0, 18, -11}, 3.3f, 0, 8, MeshBuilder::Axis::Y, 4);
        b.SetSurface(Surface::Plain, true)
            .SetColor(Rgb(60, 70, 90))
            .Box({0, 14, -13.28f}, {1.2f, 2.4f, 0.05f});
    });
    ModelLibrary::Register("models/building_tall", [](MeshBuilder& b) {
        Block(b, 12, 10, 18, Rgb(184, 186, 190), Surface::Concrete, 3.4f);
    });
    ModelLibrary::Register("models/shop_row", [](MeshBuilder& b) {
        Block(b, 18, 9, 9, Rgb(200, 160, 120), Surface::Brick, 3.0f, Rgb(40, 110, 70));
    });
    ModelLibrary::Register("models/factory", [](MeshBuilder& b) {
        b.SetSurface(Surface::Brick).SetColor(Rgb(160, 88, 64)).Box({0, 4.5f, 0}, {24, 9, 14});
        b.SetSurface(Surface::Tiles).SetColor(Rgb(90, 94, 100));
        // Four teeth, each 6 m wide and centred at x = -9, -3, 3 and 9, cover the 24 m hall
        // exactly.
        for (int i = 0; i < 4; ++i) { // saw-tooth roof
            b.Push({-9 + i * 6.0f, 9, 0}, {0, 0, 0});
            const Vector2 tooth[] = {{-3, 0}, {3, 0}, {3, 2.5f}};
            b.Push({0, 0, 0}, {0, 0, 0});
            b.Prism(tooth, -7, 7);
            b.Pop();
            b.Pop();
            b.SetSurface(Surface::Plain, true)
                .SetColor(kWindow)
                .Box({-9 + i * 6.0f + 2.95f, 10.1f, 0}, {0.05f, 2.0f, 13});
            b.SetSurface(Surface::Tiles).SetColor(Rgb(90, 94, 100));
        }
        // Centred at 11 m and 22 m long, so it stands on the ground and passes up through the
        // hall.
        b.SetSurface(Surface::Brick)
            .SetColor(Rgb(140, 70, 52))
            .Cylinder({9, 11, 5}, 0.9f, 22, MeshBuilder::Axis::Y, 8);
        for (int i = 0; i < 6; ++i)
            for (float s : {-1.0f, 1.0f}) {
                b.SetSurface(Surface::Plain, true).SetColor(kWindow);
                b.Box({-10 + i * 4.0f, 4.0f, s * 7.03f}, {2.2f, 3.0f, 0.05f});
            }
    });
    ModelLibrary::Register("models/warehouse", [](MeshBuilder& b) {
        b.SetSurface(Surface::Concrete).SetColor(Rgb(176, 180, 172)).Box({0, 3.5f, 0}, {20, 7, 12});
        b.SetSurface(Surface::Tiles).SetColor(Rgb(120, 124, 130));
        b.Push({0, 7, 0}, {0, 0, 0});
        // Without a turn the extrusion stays along Z, so this ridge runs along the 12 m side,
        // unlike the one in House. The roof overhangs by 0.3 m all round.
        const Vector2 roof[] = {{-10.3f, 0}, {0, 1.8f}, {10.3f, 0}};
        b.Prism(roof, -6.3f, 6.3f);
        b.Pop();
        b.SetSurface(Surface::Plain).SetColor(Rgb(70, 90, 120));
        for (float x : {-5.0f, 5.0f})
            b.Box({x, 2.2f, -6.03f}, {4.0f, 4.4f, 0.05f});
        b.SetSurface(Surface::Plain, true)
            .SetColor(Rgb(255, 230, 170))
            .Box({0, 5.5f, -6.2f}, {0.6f, 0.3f, 0.3f});
    });
    // Line-side: 10 m pieces along +Z unless stated.
    ModelLibrary::Register("models/fence", [](MeshBuilder& b) {
        b.SetSurface(Surface::Wood).SetColor(Rgb(130, 100, 70));
        // 2.5 is exact in binary, so the loop does reach 5 and places five posts. The end posts of
        // adjoining pieces coincide at the joint.
        for (float z = -5; z <= 5; z += 2.5f)
            b.Box({0, 0.6f, z}, {0.12f, 1.2f, 0.12f});
        b.SetColor(Rgb(150, 118, 82));
        for (float y : {0.5f, 1.0f})
            b.Box({0, y, 0}, {0.05f, 0.12f, 10});
    });
    ModelLibrary::Register("models/hedge", [](MeshBuilder& b) {
        b.SetSurface(Surface::Foliage)
            .SetColor(Rgb(58, 100, 44))
            .Box({0, 0.75f, 0}, {1.1f, 1.5f, 10});
        b.SetColor(Rgb(66, 110, 48));
        // The sideways offset follows z, from -0.4 to 0.4 m, and breaks the straight top edge. The
        // end clumps reach z = 4.7 either way and stay within the 10 m piece.
        for (float z = -4; z <= 4; z += 2)
            b.Sphere({0.1f * z, 1.45f, z}, 0.7f, 5);
    });
    ModelLibrary::Register("models/wall_stone", [](MeshBuilder& b) {
        b.SetSurface(Surface::Gravel)
            .SetColor(Rgb(150, 144, 132))
            .Box({0, 0.6f, 0}, {0.6f, 1.2f, 10});
        b.SetSurface(Surface::Concrete)
            .SetColor(Rgb(130, 126, 118))
            .Box({0, 1.25f, 0}, {0.7f, 0.12f, 10});
    });
    ModelLibrary::Register("models/pole", [](MeshBuilder& b) { // telegraph pole, 9 m
        b.SetSurface(Surface::Wood)
            .SetColor(Rgb(100, 80, 60))
            .Cone({0, 0, 0}, 0.16f, 0.11f, 9, MeshBuilder::Axis::Y, 6);
        b.Box({0, 8.3f, 0}, {1.8f, 0.12f, 0.12f});
        b.SetSurface(Surface::Plain).SetColor(Rgb(230, 230, 220));
        // Centred at 8.45 m and 0.18 m tall, these stand on the crossarm's top at 8.36 m.
        for (float x : {-0.75f, -0.25f, 0.25f, 0.75f})
            b.Cylinder({x, 8.45f, 0}, 0.05f, 0.18f, MeshBuilder::Axis::Y, 5);
    });
    // A street lamp 5 m high, its head over +X at 1.1 m (models/lamp_glow is its halo).
    ModelLibrary::Register("models/lamp_post", [](MeshBuilder& b) {
        b.SetSurface(Surface::Plain).SetColor(Rgb(56, 60, 66));
        b.Cylinder({0, 2.5f, 0}, 0.08f, 5, MeshBuilder::Axis::Y, 6);
        b.Box({0.6f, 5.0f, 0}, {1.3f, 0.1f, 0.12f});
        b.Box({1.1f, 4.95f, 0}, {0.5f, 0.16f, 0.32f});
        // The lit panel spans 4.84 to 4.88 m and the head's underside is at 4.87 m, so it shows
        // 0.03 m below. The halo model uses the same x = 1.1 and lines up when placed at the same
        // origin.
        b.SetSurface(Surface::Plain, true)
            .SetColor(Rgb(255, 236, 190))
            .Box({1.1f, 4.86f, 0}, {0.4f, 0.04f, 0.26f});
    });
    ModelLibrary::Register("models/lamp_glow", [](MeshBuilder& b) {
        b.SetColor(Rgb(255, 220, 140)).Sphere({1.1f, 4.75f, 0}, 0.32f, 6);
    });
    // Lit panes for models/building (9 x 7 m, 6 m walls) and models/building_tall
    // (12 x 10 x 18 m), just outside the walls, for levels that switch them with the night.
    ModelLibrary::Register("models/window_glow_house", [](MeshBuilder& b) {
        // The x positions are the window columns that House computes for w = 9. The panes' faces
        // at 3.60 m lie just in front of the glass at 3.57 m, so these numbers must follow the
        // house's size.
        b.SetColor(Rgb(255, 214, 120));
        for (float s : {-1.0f, 1.0f})
            for (float x : {-3.0f, 0.0f, 3.0f})
                for (float y : {1.7f, 4.3f})
                    b.Box({x, y, s * 3.58f}, {1.0f, 1.0f, 0.04f});
    });
    ModelLibrary::Register("models/window_glow_tall", [](MeshBuilder& b) {
        b.SetColor(Rgb(255, 220, 130));
        // One column per floor stays dark and moves along by one each time: columns 1, 2, 3, 0 and
        // 1 from the ground up. That leaves 15 of 20 panes lit on each side.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                if ((r * 3 + c) % 4 != 1) // some flats stay dark
                    for (float s : {-1.0f, 1.0f})
                        b.Box({-4.5f + c * 3.0f, 1.87f + r * 3.4f, s * 5.07f}, {1.5f, 1.5f, 0.04f});
    });
    // An earth bank 100 m long along Z, 12 m high, rising away from the line (+X side): two
    // banks either side of the line make a cutting.
    ModelLibrary::Register("models/cutting_bank", [](MeshBuilder& b) {
        b.SetSurface(Surface::Grass);
        // Each 10 m stretch has a slope, 14 m across and 12 m up, and a level shelf 10 m wide
        // behind it. They meet at x = 14, y = 12, so both quads must change together. There is no
        // back or underside.
        for (int i = 0; i < 10; ++i) {
            const float z0 = -50 + i * 10.0f, z1 = z0 + 10;
            b.SetColor(Color::Lerp(Rgb(126, 110, 76), Rgb(104, 124, 70), (i % 3) * 0.5f));
            b.Quad({0, 0, z0}, {0, 0, z1}, {14, 12, z1}, {14, 12, z0});
            b.SetColor(Rgb(96, 124, 64));
            b.Quad({14, 12, z0}, {14, 12, z1}, {24, 12, z1}, {24, 12, z0});
        }
        b.SetSurface(Surface::Gravel).SetColor(Rgb(120, 112, 96));
        for (int i = 0; i < 8; ++i) // rocks showing through the slope
            b.Sphere(
                {4.0f + 6.0f * ((i * 37) % 10) / 10.0f, 4.0f + (i % 3) * 2.5f, -45 + i * 12.0f},
                1.2f, 4);
    });
    // A river bridge: deck 40 m along Z with railings, on two piers down to the water 8 m
    // below rail top.
    ModelLibrary::Register("models/bridge", [](MeshBuilder& b) {
        // The deck spans -1.3 to -0.5 m, which leaves 0.5 m for the track below rail top.
        b.SetSurface(Surface::Concrete)
            .SetColor(Rgb(150, 144, 136))
            .Box({0, -0.9f, 0}, {6, 0.8f, 40});
        b.SetSurface(Surface::Plain).SetColor(Rgb(70, 90, 80));
        for (float x : {-2.9f, 2.9f}) {
            b.Box({x, 0.6f, 0}, {0.1f, 0.1f, 40});
            b.Box({x, 0.1f, 0}, {0.08f, 0.08f, 40});
            for (float z = -19; z <= 19; z += 2)
                b.Box({x, 0.1f, z}, {0.08f, 1.0f, 0.08f});
        }
        b.SetSurface(Surface::Brick).SetColor(Rgb(150, 136, 120));
        for (float z : {-12.0f, 12.0f}) {
            // Piers run from -9 to -1 m: the foot is 1 m under the water and the top is inside the
            // deck. The caps also reach 0.1 m into the deck, so no gap shows.
            b.Box({0, -5, z}, {4.5f, 8, 3});
            b.Box({0, -1.5f, z}, {5.5f, 0.6f, 3.6f}); // pier caps
        }
        b.SetSurface(Surface::Plain);
    });
    // Ground: 100 x 100 m centred on the origin at y = 0.
    ModelLibrary::Register("models/terrain_tile", [](MeshBuilder& b) {
        GroundTile(b, Rgb(88, 140, 60), Rgb(112, 156, 70), Surface::Grass);
    });
    ModelLibrary::Register("models/ground_tile", [](MeshBuilder& b) { // tint with a material
        GroundTile(b, Rgb(200, 200, 200), Rgb(226, 226, 226), Surface::Grass);
    });
    ModelLibrary::Register("models/snow_tile", [](MeshBuilder& b) {
        GroundTile(b, Rgb(226, 232, 240), Rgb(246, 248, 252), Surface::Plain);
    });
    ModelLibrary::Register("models/sand_tile", [](MeshBuilder& b) {
        GroundTile(b, Rgb(214, 196, 150), Rgb(228, 212, 170), Surface::Grass);
    });
    // One ground per scenery set (content/levels/settings.json names them).
    const struct {
        const char* name;
        Color a, b;
        Surface s;
    } grounds[] = {
        {"models/ground_fields", Rgb(112, 150, 62), Rgb(150, 160, 70), Surface::Grass},
        {"models/ground_forest", Rgb(52, 96, 44), Rgb(74, 110, 50), Surface::Grass},
        {"models/ground_town", Rgb(104, 120, 84), Rgb(128, 128, 116), Surface::Grass},
        {"models/ground_hills", Rgb(120, 128, 70), Rgb(140, 118, 78), Surface::Grass},
        {"models/ground_coast", Rgb(206, 190, 140), Rgb(180, 170, 120), Surface::Grass},
        {"models/ground_snow", Rgb(236, 240, 246), Rgb(214, 222, 234), Surface::Plain},
    };
    for (const auto& g : grounds) {
        // The builder runs long after this local table is gone, so the lambda captures copies of
        // the values; a captured reference to `g` would dangle.
        const Color a = g.a, c = g.b;
        const Surface sf = g.s;
        ModelLibrary::Register(g.name, [a, c, sf](MeshBuilder& b) { GroundTile(b, a, c, sf); });
    }
    ModelLibrary::Register("models/water_tile", [](MeshBuilder& b) {
        GroundTile(b, Rgb(46, 92, 130), Rgb(60, 110, 150), Surface::Plain);
    });
    ModelLibrary::Register("models/field_tile", [](MeshBuilder& b) { // crop rows along Z
        b.SetSurface(Surface::Grass);
        // 25 strips of 4 m fill the 100 m. The count is odd, so both outer strips have the same
        // colour, and two tiles side by side join in one 8 m strip.
        for (int i = 0; i < 25; ++i) {
            float x = -50 + i * 4.0f;
            b.SetColor(i % 2 ? Rgb(186, 168, 84) : Rgb(150, 150, 64));
            b.Quad({x, 0, -50}, {x, 0, 50}, {x + 4, 0, 50}, {x + 4, 0, -50});
        }
    });
    ModelLibrary::Register("models/hill", [](MeshBuilder& b) {
        b.SetSurface(Surface::Grass)
            .SetColor(Rgb(92, 128, 64))
            .Cone({0, 0, 0}, 60, 8, 25, MeshBuilder::Axis::Y, 12);
        // The cap starts at the cone's top radius, 8 m at 25 m height, and closes the hill at 27
        // m.
        b.SetColor(Rgb(104, 140, 70)).Cone({0, 25, 0}, 8, 0, 2, MeshBuilder::Axis::Y, 12);
    });
    // The same hill under snow: blue-white lower slopes, a brighter white top.
    ModelLibrary::Register("models/hill_snow", [](MeshBuilder& b) {
        b.SetSurface(Surface::Plain).SetColor(Rgb(196, 206, 222));
        // The plain hill's radius at 9 m height is 41.3 m, so splitting the slope at 41 m keeps
        // nearly the same outline while giving each part its own shade.
        b.Cone({0, 0, 0}, 60, 41, 9, MeshBuilder::Axis::Y, 12);
        b.SetColor(Rgb(232, 238, 246)).Cone({0, 9, 0}, 41, 8, 16, MeshBuilder::Axis::Y, 12);
        b.SetColor(Rgb(248, 250, 255)).Cone({0, 25, 0}, 8, 0, 2, MeshBuilder::Axis::Y, 12);
    });
    return true;
}();

} // namespace

} // namespace engine
