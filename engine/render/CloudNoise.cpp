#include "engine/render/CloudNoise.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// A value 0..1 per lattice point, the lattice wrapping every `period` cells.
float Lattice(int x, int y, int period, uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

/// Smoothly interpolated lattice values; `period` cells per tile.
float Octave(float x, float y, int period, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

} // namespace

float CloudNoise::At(float x, float y) {
    // Octaves at 1, 2 and 5 times the base frequency (integer factors keep the tile seamless),
    // weighted 0.6, 0.3 and 0.1 like the sky's earlier per-pixel clouds.
    constexpr int k = kCells;
    return Octave(x, y, k, 1) * 0.6f + Octave(x * 2, y * 2, 2 * k, 2) * 0.3f +
           Octave(x * 5, y * 5, 5 * k, 3) * 0.1f;
}

std::vector<uint8_t> CloudNoise::Make(int size) {
    size = std::max(size, 1);
    std::vector<uint8_t> px(static_cast<size_t>(size) * size);
    const float step = static_cast<float>(kCells) / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float v =
                At((static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step);
            px[static_cast<size_t>(y) * size + x] =
                static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
    return px;
}

} // namespace engine
