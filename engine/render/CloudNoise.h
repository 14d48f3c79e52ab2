#pragma once
// The sky's cloud pattern as a picture: tileable fractal value noise, three octaves, values
// 0..1. The sky shader reads it once per pixel per cloud layer (a texture fetch is far cheaper
// for a software rasteriser than evaluating noise per pixel) and turns it into cover with a
// threshold, so the picture itself stays soft.
#include <cstdint>
#include <vector>

namespace engine {

struct CloudNoise {
    /// Lattice cells of the coarsest octave across the tile; the shader's cloud coordinates
    /// repeat every kCells units.
    static constexpr int kCells = 16;
    /// A `size` x `size` single-channel picture (row-major, 0..255) that repeats seamlessly in
    /// both directions. The same size always gives the same picture.
    static std::vector<uint8_t> Make(int size);
    /// The pattern at (x, y) in lattice units of the coarsest octave, 0..1, repeating every
    /// kCells units; what Make samples at texel centres.
    static float At(float x, float y);
};

} // namespace engine
