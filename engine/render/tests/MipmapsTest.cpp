/*
 * Checks the halving of images, the step from one mipmap level to the next, on plain bytes without
 * a graphics context. Small images with averages worked out by hand pin down rounding, channels
 * and odd sizes. A second test feeds each result back in as the next source until one texel is
 * left.
 */
#include "engine/render/Mipmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

struct HalveCase {
    const char* what;
    int w, h, channels;
    std::vector<uint8_t> src;
    int dw, dh;
    std::vector<uint8_t> want;
};

TEST(Mipmaps, HalveAveragesTheTexelsAboveEachTexel) {
    // Pixels are stored row by row with their channels interleaved. In the first case 3 / 4 = 0.75
    // must give 1, where truncation would give 0. In the second the left texel is (0 + 4 + 8 + 0)
    // / 4 = 3 and (200 + 200 + 100 + 100) / 4 = 150.
    const HalveCase cases[] = {
        {"2x2 rounds the mean to nearest", 2, 2, 1, {0, 1, 1, 1}, 1, 1, {1}},
        {"4x2 keeps the channels apart",
         4,
         2,
         2,
         {0, 200, 4, 200, 10, 0, 10, 0, 8, 100, 0, 100, 10, 0, 10, 0},
         2,
         1,
         {3, 150, 10, 0}},
        {"odd width folds the last column into the last texel",
         3,
         2,
         1,
         {0, 0, 90, 0, 0, 90},
         1,
         1,
         {30}},
        {"a single row halves along x only", 4, 1, 1, {10, 20, 30, 50}, 2, 1, {15, 40}},
        {"1x1 stays 1x1", 1, 1, 4, {1, 2, 3, 4}, 1, 1, {1, 2, 3, 4}},
    };
    for (const HalveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.src.size(), static_cast<size_t>(c.w * c.h * c.channels));
        std::vector<uint8_t> out(99, 7); // stale contents and size must not survive
        HalveImage(c.src.data(), c.w, c.h, c.channels, out);
        ASSERT_EQ(out.size(), static_cast<size_t>(c.dw * c.dh * c.channels));
        EXPECT_EQ(out, c.want);
    }
}

TEST(Mipmaps, ChainOfANonSquareImageEndsAtOneTexel) {
    // 440 x 320 (a level picture): 220x160, 110x80, 55x40, 27x20, 13x10, 6x5, 3x2, 1x1.
    int w = 440, h = 320, levels = 0;
    std::vector<uint8_t> img(static_cast<size_t>(w) * h * 4, 200), next;
    while (w > 1 || h > 1) {
        HalveImage(img.data(), w, h, 4, next);
        w = std::max(1, w / 2), h = std::max(1, h / 2);
        ASSERT_EQ(next.size(), static_cast<size_t>(w) * h * 4);
        // The new level becomes the next source, and the old buffer is overwritten as the next
        // output.
        img.swap(next);
        ++levels;
    }
    EXPECT_EQ(levels, 8);
    EXPECT_EQ(img, (std::vector<uint8_t>{200, 200, 200, 200})); // a flat image stays flat
}

} // namespace
