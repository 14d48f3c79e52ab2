#include "tools/artgen/Textures.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

namespace {

constexpr int N = 128;

// Deterministic integer hash -> [0, 1).
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Value noise with `cells` cells across the tile, wrapping at the tile's edge.
float Noise(float x, float y, int cells, int seed) {
    float fx = x / N * cells, fy = y / N * cells;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto h = [&](int i, int j) {
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int cells, int seed, int octaves = 4) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(x, y, cells << o, seed + o * 17) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

struct Rgb {
    float r, g, b;
};

bool Write(const std::string& path, const std::function<Rgb(int, int)>& f) {
    std::vector<uint8_t> px(N * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            Rgb c = f(x, y);
            uint8_t* p = &px[(y * N + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r * 128.0f, 0.0f, 255.0f));
            p[1] = static_cast<uint8_t>(std::clamp(c.g * 128.0f, 0.0f, 255.0f));
            p[2] = static_cast<uint8_t>(std::clamp(c.b * 128.0f, 0.0f, 255.0f));
            p[3] = 255;
        }
    return stbi_write_png(path.c_str(), N, N, 4, px.data(), N * 4) != 0;
}

Rgb Grey(float v) {
    return {v, v, v};
}

// 1 grass and soil: soft patches, fine blades, a few darker and yellower spots.
Rgb Grass(int x, int y) {
    float patch = Fbm(x, y, 4, 11);
    float fine = Noise(x, y, 64, 12);
    float v = 0.86f + (patch - 0.5f) * 0.32f + (fine - 0.5f) * 0.22f;
    float dry = std::max(0.0f, Fbm(x, y, 8, 13) - 0.6f) * 1.2f;
    return {v * (1 + dry * 0.5f), v, v * (1 - dry * 0.4f)};
}

// 2 gravel: stones of varied shade with dark gaps.
Rgb Gravel(int x, int y) {
    // Nearest of jittered points on a wrapping 16 x 16 grid (a cell pattern).
    const int g = 16;
    float best = 1e9f, second = 1e9f;
    int bi = 0, bj = 0;
    int cx = x * g / N, cy = y * g / N;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int ci = cx + i, cj = cy + j;
            int wi = (ci % g + g) % g, wj = (cj % g + g) % g;
            float px = (ci + 0.15f + 0.7f * Hash(wi, wj, 21)) * N / g;
            float py = (cj + 0.15f + 0.7f * Hash(wi, wj, 22)) * N / g;
            float d = std::hypot(px - x, py - y);
            if (d < best) {
                second = best;
                best = d;
                bi = wi, bj = wj;
            } else if (d < second) {
                second = d;
            }
        }
    float edge = std::clamp((second - best) / 2.5f, 0.0f, 1.0f);
    float shade = 0.72f + Hash(bi, bj, 23) * 0.5f + (Noise(x, y, 64, 24) - 0.5f) * 0.12f;
    float warm = (Hash(bi, bj, 25) - 0.5f) * 0.12f;
    float v = shade * (0.45f + 0.55f * edge);
    return {v * (1 + warm), v, v * (1 - warm)};
}

// 3 wood: four planks across the tile with grain along them and dark seams.
Rgb Wood(int x, int y) {
    int plank = y / 32;
    float seam = (y % 32 < 2) ? 0.55f : 1.0f;
    float grain = Noise(x * 0.12f + plank * 37.0f, y * 2.0f, 16, 31);
    float knot = Fbm(x, y, 8, 32);
    float v = (0.84f + (grain - 0.5f) * 0.3f + (knot - 0.5f) * 0.15f +
               (Hash(plank, 0, 33) - 0.5f) * 0.16f) *
              seam;
    return {v * 1.03f, v, v * 0.96f};
}

// 4 brick: rows of 16 pixels (25 cm), bricks 32 long, every other row offset, light mortar.
Rgb Brick(int x, int y) {
    int row = y / 16;
    int bx = (x + (row % 2) * 16) % N;
    int col = bx / 32;
    bool mortar = (y % 16) < 2 || (bx % 32) < 2;
    if (mortar) return Grey(1.12f + (Noise(x, y, 32, 41) - 0.5f) * 0.1f);
    float v = 0.8f + (Hash(col, row, 42) - 0.5f) * 0.25f + (Noise(x, y, 64, 43) - 0.5f) * 0.14f;
    return Grey(v);
}

// 5 roof tiles: rows of 12 pixels, each darker at its lower edge (the overlap), staggered joints.
Rgb Tiles(int x, int y) {
    int row = y / 16;
    int ty = y % 16;
    int bx = (x + (row % 2) * 8) % N;
    float shade = 0.7f + 0.35f * (static_cast<float>(ty) / 15.0f);
    bool joint = (bx % 16) < 1;
    float v = shade * (joint ? 0.7f : 1.0f) + (Hash(bx / 16, row, 51) - 0.5f) * 0.12f +
              (Noise(x, y, 32, 52) - 0.5f) * 0.08f;
    return Grey(v);
}

// 6 concrete: slabs of 64 pixels (1 m) with dark joints, fine speckle and stains.
Rgb Concrete(int x, int y) {
    bool joint = (x % 64) < 2 || (y % 64) < 2;
    float v = 0.95f + (Noise(x, y, 64, 61) - 0.5f) * 0.12f + (Fbm(x, y, 4, 62) - 0.5f) * 0.14f +
              (Hash(x / 64, y / 64, 63) - 0.5f) * 0.08f;
    if (joint) v *= 0.7f;
    return Grey(v);
}

// 7 foliage: clumps of leaves, light tops and dark gaps.
Rgb Foliage(int x, int y) {
    float c = Fbm(x, y, 8, 71, 3);
    float fine = Noise(x, y, 64, 72);
    float v = 0.6f + c * 0.55f + (fine - 0.5f) * 0.25f;
    return {v * 0.98f, v, v * 0.94f};
}

} // namespace

int DetailTextureCount() {
    return 7;
}

bool WriteDetailTextures(const std::string& dir) {
    const std::function<Rgb(int, int)> makers[] = {Grass, Gravel,   Wood,   Brick,
                                                   Tiles, Concrete, Foliage};
    for (int i = 0; i < 7; ++i)
        if (!Write(dir + "/detail_" + std::to_string(i + 1) + ".png", makers[i])) return false;
    return true;
}

} // namespace artgen
