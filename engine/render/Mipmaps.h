#pragma once
// Mipmap chains made on the CPU. Uploading every level ourselves keeps the software
// rasteriser from generating them, which would compile blit shaders on the first draw of every
// texture format (time and JIT memory at level load).
#include <cstdint>
#include <vector>

namespace engine {

/// Halves an image of `channels` 8-bit channels per pixel (rows tightly packed, `w` x `h`
/// pixels, both at least 1) into `out`, resized to the next level's size: max(1, w / 2) x
/// max(1, h / 2). Each texel is the rounded mean of the 2 x 2 texels above it; along an odd
/// dimension the last column or row of the source is folded into the last texel.
void HalveImage(const uint8_t* src, int w, int h, int channels, std::vector<uint8_t>& out);

} // namespace engine
