/*
 * Shrinks an image to the next mipmap level by averaging blocks of source texels, channel by
 * channel, with no state kept between calls.
 */
#include "engine/render/Mipmaps.h"

#include <algorithm>

namespace engine {

void HalveImage(const uint8_t* src, int w, int h, int channels, std::vector<uint8_t>& out) {
    const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
    out.resize(static_cast<size_t>(dw) * dh * channels);
    const size_t row = static_cast<size_t>(w) * channels;
    for (int y = 0; y < dh; ++y) {
        // Source rows y0..y1 (three for the last row of an odd height).
        const int y0 = std::min(2 * y, h - 1);
        // With h = 5, dh is 2 and the last output row averages source rows 2 to 4. With h = 1,
        // both bounds are 0.
        const int y1 = (y == dh - 1) ? h - 1 : std::min(2 * y + 1, h - 1);
        for (int x = 0; x < dw; ++x) {
            const int x0 = std::min(2 * x, w - 1);
            const int x1 = (x == dw - 1) ? w - 1 : std::min(2 * x + 1, w - 1);
            const int n = (x1 - x0 + 1) * (y1 - y0 + 1);
            for (int c = 0; c < channels; ++c) {
                int sum = 0;
                for (int sy = y0; sy <= y1; ++sy)
                    for (int sx = x0; sx <= x1; ++sx)
                        sum += src[sy * row + static_cast<size_t>(sx) * channels + c];
                // Adding n / 2 rounds to nearest: a sum of 10 over 4 texels gives 12 / 4 = 3, not
                // 2.
                out[(static_cast<size_t>(y) * dw + x) * channels + c] =
                    static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
}

} // namespace engine
