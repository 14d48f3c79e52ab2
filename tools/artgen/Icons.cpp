/*
 * Holds a table of named pictures, each with a size and a drawing function, and turns the table
 * into PNG files. WriteAll walks it in order, gives each entry a fresh canvas of its size, runs
 * the drawing and saves the result under the entry's name. Shapes blend over what is already
 * there, so the order of calls inside a drawing decides what ends up on top. Coordinates are fixed
 * pixels for the listed size, so changing a size does not rescale the picture.
 */
#include "tools/artgen/Icons.h"

#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kShade{0.08f, 0.1f, 0.14f, 0.62f};
const Rgba kDark{0.12f, 0.13f, 0.16f, 1};

/// The round button every HUD control sits on: a dark translucent disc with a light rim.
void Button(IconCanvas& c, Rgba fill = kShade) {
    // The radii come from the width alone, so this suits square canvases; at 128 the disc has a
    // radius of about 60 and stays inside the picture.
    float s = static_cast<float>(c.width());
    c.Disc({s / 2, s / 2}, s * 0.47f, fill);
    c.Ring({s / 2, s / 2}, s * 0.45f, s * 0.035f, {1, 1, 1, 0.9f});
}

void Camera(IconCanvas& c) {
    c.RoundBox({30, 46}, {86, 86}, 8, kWhite);
    c.Polygon({{86, 58}, {102, 48}, {102, 84}, {86, 74}}, kWhite);
    // The dark disc of radius 11 under a white one of radius 6 leaves a dark lens ring 5 pixels
    // wide.
    c.Disc({50, 66}, 11, kDark);
    c.Disc({50, 66}, 6, kWhite);
    c.RoundBox({36, 38}, {52, 48}, 3, kWhite);
}

// Call this after Camera, since the disc has to cover the lower right corner of the camera body.
// The mark is drawn last and should stay within 19 pixels of (94, 96).
void Badge(IconCanvas& c, const std::function<void(IconCanvas&)>& mark) {
    c.Disc({94, 96}, 19, {0.95f, 0.7f, 0.1f, 1});
    mark(c);
}

const std::vector<Icon> kIcons = {
    {"panel", 64, 64,
     [](IconCanvas& c) {
         c.RoundBox({0, 0}, {64, 64}, 14, kWhite);
     }},
    {"button", 128, 64,
     [](IconCanvas& c) {
         c.RoundBoxGradient({1, 1}, {127, 63}, 16, kWhite, {0.82f, 0.84f, 0.88f, 1});
     }},
    {"limit_sign", 128, 128,
     [](IconCanvas& c) {
         c.Disc({64, 64}, 62, kWhite);
         c.Ring({64, 64}, 54, 14, {0.85f, 0.1f, 0.1f, 1});
     }},
    {"pause", 128, 128,
     [](IconCanvas& c) {
         Button(c);
         c.RoundBox({44, 36}, {58, 92}, 3, kWhite);
         c.RoundBox({70, 36}, {84, 92}, 3, kWhite);
     }},
    {"play", 128, 128,
     [](IconCanvas& c) {
         Button(c);
         c.Polygon({{50, 36}, {94, 64}, {50, 92}}, kWhite);
     }},
    {"horn", 128, 128,
     [](IconCanvas& c) {
         Button(c);
         c.RoundBox({30, 56}, {50, 72}, 3, kWhite);
         // Starts at x = 48, two pixels inside the box that ends at 50, so no seam shows between
         // them.
         c.Polygon({{48, 58}, {78, 40}, {78, 88}, {48, 70}}, kWhite);
         c.Arc({78, 64}, 12, 5, -45, 45, kWhite);
         c.Arc({78, 64}, 22, 5, -45, 45, kWhite);
     }},
    {"door_open", 128, 128,
     [](IconCanvas& c) {
         Button(c, {0.1f, 0.45f, 0.2f, 0.75f});
         c.RoundBox({34, 32}, {94, 96}, 4, {1, 1, 1, 0.35f});
         c.RoundBox({30, 34}, {52, 94}, 3, kWhite);
         c.RoundBox({76, 34}, {98, 94}, 3, kWhite);
         // The two triangles meet back to back at x = 64 and point outwards, towards the parted
         // leaves.
         c.Polygon({{56, 64}, {64, 56}, {64, 72}}, kWhite);
         c.Polygon({{72, 64}, {64, 56}, {64, 72}}, kWhite);
     }},
    {"door_close", 128, 128,
     [](IconCanvas& c) {
         Button(c, {0.55f, 0.2f, 0.1f, 0.75f});
         c.RoundBox({38, 34}, {63, 94}, 3, kWhite);
         c.RoundBox({65, 34}, {90, 94}, 3, kWhite);
         c.Line({52, 64}, {58, 64}, 3, kDark);
         c.Line({70, 64}, {76, 64}, 3, kDark);
     }},
    {"brake", 128, 128,
     [](IconCanvas& c) {
         Button(c, {0.75f, 0.1f, 0.08f, 0.85f});
         c.Ring({64, 64}, 20, 9, kWhite);
         c.Arc({64, 64}, 36, 7, 120, 240, kWhite);
         // The negative start lets the arc run through 0 degrees on the right, mirroring the left
         // one from 120 to 240.
         c.Arc({64, 64}, 36, 7, -60, 60, kWhite);
     }},
    {"cam_end", 128, 128,
     [](IconCanvas& c) {
         Button(c);
         Camera(c);
         Badge(c, [](IconCanvas& c) {
             c.Polygon({{86, 86}, {104, 92}, {86, 98}}, kDark);
             c.Line({86, 84}, {86, 108}, 3, kDark);
         });
     }},
    {"cam_cabin", 128, 128,
     [](IconCanvas& c) {
         Button(c);
         Camera(c);
         Badge(c, [](IconCanvas& c) {
             c.Line({88, 106}, {98, 88}, 4, kDark);
             c.Disc({98, 88}, 4, kDark);
         });
     }},
    {"cam_track", 128, 128,
     [](IconCanvas& c) {
         Button(c);
         Camera(c);
         Badge(c, [](IconCanvas& c) {
             c.Line({88, 108}, {90, 84}, 3, kDark);
             c.Line({100, 108}, {98, 84}, 3, kDark);
             c.Line({86, 96}, {102, 96}, 3, kDark);
         });
     }},
    {"cam_drive", 128, 128,
     [](IconCanvas& c) {
         Button(c);
         Camera(c);
         Badge(c, [](IconCanvas& c) {
             c.RoundBox({86, 86}, {102, 106}, 3, kDark);
             // Uses the badge's own colour, so it looks like an opening cut into the dark box.
             c.RoundBox({89, 89}, {99, 95}, 1, {0.95f, 0.7f, 0.1f, 1});
         });
     }},
    {"cam_orbit", 128, 128,
     [](IconCanvas& c) {
         Button(c);
         Camera(c);
         Badge(c, [](IconCanvas& c) {
             c.Arc({94, 96}, 10, 3.5f, 30, 300, kDark);
             // The arrow head sits on the arc's 30 degree end, near (103, 91).
             c.Polygon({{100, 82}, {108, 90}, {98, 92}}, kDark);
         });
     }},
    {"arrow_left", 128, 128,
     [](IconCanvas& c) {
         c.Polygon({{8, 64}, {60, 16}, {60, 44}, {120, 44}, {120, 84}, {60, 84}, {60, 112}},
                   {1, 0.78f, 0.1f, 1});
     }},
    {"arrow_right", 128, 128,
     [](IconCanvas& c) {
         // Mirror image of arrow_left, each x becoming 128 - x; change both together.
         c.Polygon({{120, 64}, {68, 16}, {68, 44}, {8, 44}, {8, 84}, {68, 84}, {68, 112}},
                   {1, 0.78f, 0.1f, 1});
     }},
    {"slider_track", 32, 256,
     [](IconCanvas& c) {
         c.RoundBox({2, 2}, {30, 254}, 13, kWhite);
     }},
    {"slider_fill", 32, 256,
     [](IconCanvas& c) {
         // Inset by 2 pixels from slider_track with a radius smaller by 2, which keeps the rounded
         // corners concentric.
         c.RoundBox({4, 4}, {28, 252}, 11, kWhite);
     }},
    {"slider_handle", 96, 64,
     [](IconCanvas& c) {
         c.RoundBoxGradient({2, 2}, {94, 62}, 12, kWhite, {0.78f, 0.8f, 0.84f, 1});
         for (float y : {24.0f, 32.0f, 40.0f})
             c.Line({30, y}, {66, y}, 3, {0.4f, 0.42f, 0.46f, 1});
     }},
    {"thumb", 64, 64,
     [](IconCanvas& c) {
         // The shadow spans y 4 to 62 and the knob 4 to 58, so it shows 4 pixels below and nothing
         // above.
         c.Disc({32, 33}, 29, {0, 0, 0, 0.35f});
         c.Disc({32, 31}, 27, kWhite);
     }},
    {"star", 128, 128,
     [](IconCanvas& c) {
         std::vector<P2> pts;
         for (int i = 0; i < 10; ++i) {
             // Ten points 36 degrees apart alternate between radius 60 and 26, starting straight
             // up: i = 0 gives (64, 8).
             float a = (90.0f + i * 36.0f) * 3.14159265f / 180.0f;
             float r = i % 2 ? 26.0f : 60.0f;
             // The sine is subtracted because y grows downwards. The centre is at 68, not 64,
             // because the lower tips reach only about 48.5 pixels down, to y 116.5.
             pts.push_back({64 + std::cos(a) * r, 68 - std::sin(a) * r});
         }
         c.Polygon(pts, {1, 0.8f, 0.15f, 1});
     }},
    {"coin", 128, 128,
     [](IconCanvas& c) {
         c.Disc({64, 64}, 58, {0.85f, 0.6f, 0.1f, 1});
         c.Disc({64, 64}, 48, {1, 0.8f, 0.2f, 1});
         c.RoundBox({56, 36}, {72, 92}, 5, {0.85f, 0.6f, 0.1f, 1});
     }},
    {"lock", 128, 128,
     [](IconCanvas& c) {
         c.Arc({64, 52}, 22, 10, 0, 180, kWhite);
         // Drawn after the shackle so that the body covers anything of it below y = 52.
         c.RoundBox({30, 52}, {98, 108}, 10, kWhite);
         c.Disc({64, 76}, 8, kDark);
         c.RoundBox({60, 78}, {68, 96}, 2, kDark);
     }},
};

} // namespace

const std::vector<Icon>& Icons() {
    return kIcons;
}

bool WriteAll(const std::string& dir) {
    for (const Icon& icon : kIcons) {
        IconCanvas c(icon.width, icon.height);
        icon.draw(c);
        std::string path = dir + "/" + icon.name + ".png";
        // The first failure ends the run, leaving the pictures already written in place.
        if (!c.WritePng(path)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace artgen
