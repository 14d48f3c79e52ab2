// contactsheet OUT.png COLUMNS PICTURE...: lays the pictures out in a grid (COLUMNS wide, in
// the order given, every cell the size of the first picture) on a dark background, each with
// its number (1, 2, ...) in the top-left corner, and writes OUT.png.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 3 x 5 figures, one row of three bits per line, top line first.
const unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px; // RGBA, top row first
    // Clips pixel by pixel, so a rectangle may hang over an edge, as a label does on a very small
    // cell. Alpha is set to 255 each time.
    void Fill(int x0, int y0, int fw, int fh, unsigned char r, unsigned char g, unsigned char b) {
        for (int y = y0; y < y0 + fh; ++y)
            for (int x = x0; x < x0 + fw; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
            }
    }
};

// Each figure takes 4 * scale pixels across: three columns and a blank one. For n = 12 at scale 4,
// wdt is 2 * 16 + 4 = 36, so the dark plate is 40 wide and 28 tall. n must not be negative,
// because a minus sign would index outside kDigits.
void Number(Image& img, int x, int y, int n, int scale) {
    std::string s = std::to_string(n);
    int wdt = static_cast<int>(s.size()) * 4 * scale + scale;
    img.Fill(x, y, wdt + scale, 7 * scale, 20, 24, 32);
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char* d = kDigits[s[i] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (d[row] & (4 >> col))
                    img.Fill(x + scale + (static_cast<int>(i) * 4 + col) * scale,
                             y + scale + row * scale, scale, scale, 255, 255, 255);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: contactsheet OUT.png COLUMNS PICTURE...\n");
        return 2;
    }
    int cols = std::atoi(argv[2]);
    if (cols < 1 || cols > 64) {
        std::fprintf(stderr, "contactsheet: COLUMNS must be 1 to 64\n");
        return 2;
    }
    // Rounds the rows up: 7 pictures in 3 columns give (7 + 2) / 3 = 3.
    int count = argc - 3, rows = (count + cols - 1) / cols;
    const int gap = 8;
    Image sheet;
    int cw = 0, ch = 0;
    for (int i = 0; i < count; ++i) {
        int w, h, n;
        // Asking for 4 channels makes p RGBA whatever the file holds, which the copy below relies
        // on; n only receives the file's own count.
        unsigned char* p = stbi_load(argv[3 + i], &w, &h, &n, 4);
        if (!p) {
            std::fprintf(stderr, "contactsheet: cannot read %s\n", argv[3 + i]);
            return 1;
        }
        // The sheet can be sized only once the first picture is known. With 100-pixel-wide
        // pictures in 3 columns it is 8 + 3 * 108 = 332 wide.
        if (i == 0) {
            cw = w, ch = h;
            sheet.w = gap + cols * (cw + gap);
            sheet.h = gap + rows * (ch + gap);
            sheet.px.assign(static_cast<size_t>(sheet.w) * sheet.h * 4, 0);
            sheet.Fill(0, 0, sheet.w, sheet.h, 34, 38, 46);
        }
        int x0 = gap + (i % cols) * (cw + gap), y0 = gap + (i / cols) * (ch + gap);
        // Nothing is scaled: a larger picture loses its right and bottom parts, and a smaller one
        // leaves background showing there.
        for (int y = 0; y < std::min(h, ch); ++y)
            for (int x = 0; x < std::min(w, cw); ++x)
                for (int c = 0; c < 4; ++c)
                    sheet.px[(static_cast<size_t>(y0 + y) * sheet.w + x0 + x) * 4 + c] =
                        p[(static_cast<size_t>(y) * w + x) * 4 + c];
        stbi_image_free(p);
        // Drawn after the copy, which would otherwise cover the label.
        Number(sheet, x0 + 6, y0 + 6, i + 1, 4);
    }
    if (!stbi_write_png(argv[1], sheet.w, sheet.h, 4, sheet.px.data(), sheet.w * 4)) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
