// pngdiff ACTUAL GOLDEN [TOLERANCE] [MAX_FRACTION]
// Exit 0 when the pictures have the same size and at most MAX_FRACTION (default 0.005) of
// the pixels differ by more than TOLERANCE (default 16) in a colour channel; 1 otherwise,
// with the figures on stderr; 2 when a file cannot be read.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pngdiff ACTUAL GOLDEN [TOLERANCE] [MAX_FRACTION]\n");
        return 2;
    }
    int tolerance = argc > 3 ? std::atoi(argv[3]) : 16;
    double maxFraction = argc > 4 ? std::atof(argv[4]) : 0.005;
    int w1, h1, n1, w2, h2, n2;
    std::unique_ptr<unsigned char, void (*)(void*)> a(stbi_load(argv[1], &w1, &h1, &n1, 4),
                                                      stbi_image_free);
    std::unique_ptr<unsigned char, void (*)(void*)> b(stbi_load(argv[2], &w2, &h2, &n2, 4),
                                                      stbi_image_free);
    if (!a || !b) {
        std::fprintf(stderr, "pngdiff: cannot read %s\n", !a ? argv[1] : argv[2]);
        return 2;
    }
    if (w1 != w2 || h1 != h2) {
        std::fprintf(stderr, "pngdiff: %s is %dx%d but %s is %dx%d\n", argv[1], w1, h1, argv[2], w2,
                     h2);
        return 1;
    }
    size_t bad = 0, total = static_cast<size_t>(w1) * h1;
    for (size_t p = 0; p < total; ++p)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.get()[p * 4 + c]) - int(b.get()[p * 4 + c])) > tolerance) {
                ++bad;
                break;
            }
    double fraction = double(bad) / double(total);
    if (fraction > maxFraction) {
        std::fprintf(stderr, "pngdiff: %zu of %zu pixels (%.3f%%) differ by more than %d from %s\n",
                     bad, total, fraction * 100, tolerance, argv[2]);
        return 1;
    }
    return 0;
}
