// The sky's cloud picture: it must repeat without a seam (the sky shows it tiled), and its
// values must give the sky some clouds but not an overcast (the shader's cover starts at 0.55
// and is full at 0.8).
#include "engine/render/CloudNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::CloudNoise;

TEST(CloudNoise, RepeatsEveryTileInBothDirections) {
    const float k = static_cast<float>(CloudNoise::kCells);
    struct Case {
        float x, y;
    } cases[] = {{0, 0}, {0.37f, 5.2f}, {15.99f, 0.01f}, {7.5f, 12.25f}, {-3.3f, 2.8f}};
    for (const Case& c : cases) {
        float v = CloudNoise::At(c.x, c.y);
        EXPECT_NEAR(CloudNoise::At(c.x + k, c.y), v, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(CloudNoise::At(c.x, c.y + k), v, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(CloudNoise::At(c.x - 2 * k, c.y + 3 * k), v, 1e-4f) << c.x << "," << c.y;
    }
}

TEST(CloudNoise, PictureHasNoSeamAndGivesSomeCloud) {
    constexpr int n = 128;
    std::vector<uint8_t> px = CloudNoise::Make(n);
    ASSERT_EQ(px.size(), static_cast<size_t>(n) * n);
    EXPECT_EQ(px, CloudNoise::Make(n)); // the same every time
    auto at = [&](int x, int y) { return static_cast<int>(px[static_cast<size_t>(y) * n + x]); };
    int inside = 0, seam = 0, cloudy = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (x + 1 < n) inside = std::max(inside, std::abs(at(x + 1, y) - at(x, y)));
            if (y + 1 < n) inside = std::max(inside, std::abs(at(x, y + 1) - at(x, y)));
            if (at(x, y) > 0.55f * 255) ++cloudy;
        }
    for (int i = 0; i < n; ++i) {
        seam = std::max(seam, std::abs(at(0, i) - at(n - 1, i)));
        seam = std::max(seam, std::abs(at(i, 0) - at(i, n - 1)));
    }
    EXPECT_LE(seam, inside) << "the picture's edges do not meet";
    double share = static_cast<double>(cloudy) / (n * n);
    EXPECT_GT(share, 0.05);
    EXPECT_LT(share, 0.6);
}
