/*
 * Draws antialiased shapes into a float RGBA buffer and saves it as a PNG. Most shapes hand Fill a
 * bounding box and a signed distance function, negative inside; the distance at each pixel centre
 * becomes a coverage, and Blend lays the colour over what is there. Later shapes therefore cover
 * earlier ones. Colours are stored multiplied by their alpha, and WritePng divides it out again.
 */
#include "tools/artgen/IconCanvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
constexpr float kPi = 3.14159265f;
float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Projects p onto the line through a and b and clamps the result to the segment. For a (0,0), b
// (10,0) and p (13,4), t is 1.3, clamped to 1, and the distance to b is 5. A segment of zero
// length gives the distance to a.
float SegDist(P2 p, P2 a, P2 b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2) : 0;
    float ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
    return std::sqrt(ex * ex + ey * ey);
}
} // namespace

// The canvas starts fully transparent. Widening w first makes the whole product size_t, so it does
// not overflow int.
IconCanvas::IconCanvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

// Source-over blending with premultiplied storage: opaque white at half coverage on an empty pixel
// stores 0.5 in all four channels. Pixels outside the canvas are skipped.
void IconCanvas::Blend(int x, int y, Rgba c, float cov) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || cov <= 0) return;
    float a = c.a * cov;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

template <class F>
void IconCanvas::Fill(float x0, float y0, float x1, float y1, F&& sdf, Rgba col) {
    // The box grows by a pixel because coverage reaches half a pixel beyond the edge, and it is
    // clipped to the canvas so shapes may hang over the border.
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1),
        iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float d = sdf(P2{x + 0.5f, y + 0.5f});
            // An edge through the pixel centre gives 0.5; half a pixel further in gives full
            // coverage and half a pixel further out gives none.
            Blend(x, y, col, Clamp01(0.5f - d));
        }
}

void IconCanvas::Disc(P2 c, float r, Rgba col) {
    Fill(
        c.x - r, c.y - r, c.x + r, c.y + r,
        [&](P2 p) { return std::hypot(p.x - c.x, p.y - c.y) - r; }, col);
}

// The band is centred on r and t is its full width: r 10 and t 4 cover the radii from 8 to 12.
void IconCanvas::Ring(P2 c, float r, float t, Rgba col) {
    Fill(
        c.x - r - t, c.y - r - t, c.x + r + t, c.y + r + t,
        [&](P2 p) { return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) - t * 0.5f; }, col);
}

void IconCanvas::Arc(P2 c, float r, float t, float from, float to, Rgba col) {
    // Angles are in degrees, counterclockwise from the right; the minus signs on y are there
    // because rows count downwards. If to is less than from, only the two end caps are drawn.
    float a0 = from * kPi / 180, a1 = to * kPi / 180;
    P2 e0{c.x + std::cos(a0) * r, c.y - std::sin(a0) * r},
        e1{c.x + std::cos(a1) * r, c.y - std::sin(a1) * r};
    Fill(
        c.x - r - t, c.y - r - t, c.x + r + t, c.y + r + t,
        [&](P2 p) {
            float ang = std::atan2(-(p.y - c.y), p.x - c.x);
            // Angle past the start, brought into one turn. fmod keeps the sign of its input, so 4
            // * kPi is added to make it positive. For an arc from 350 to 370, a pixel at 5 degrees
            // gives 5 - 350 + 720 = 375, so 15, which is within the sweep of 20.
            float rel = std::fmod(ang - a0 + 4 * kPi, 2 * kPi);
            if (rel <= a1 - a0) return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) - t * 0.5f;
            // Outside the sweep the nearer end point counts, which rounds both ends.
            return std::min(std::hypot(p.x - e0.x, p.y - e0.y),
                            std::hypot(p.x - e1.x, p.y - e1.y)) -
                   t * 0.5f;
        },
        col);
}

void IconCanvas::RoundBox(P2 mn, P2 mx, float rad, Rgba col) {
    RoundBoxGradient(mn, mx, rad, col, col);
}

void IconCanvas::RoundBoxGradient(P2 mn, P2 mx, float rad, Rgba top, Rgba bottom) {
    P2 c{(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f};
    // Half the size less the radius, which reaches the centres of the corner circles. A box of 20
    // by 10 with radius 3 gives (7, 2).
    P2 h{(mx.x - mn.x) * 0.5f - rad, (mx.y - mn.y) * 0.5f - rad};
    int ix0 = std::max(0, int(mn.x) - 1), iy0 = std::max(0, int(mn.y) - 1);
    int ix1 = std::min(w_ - 1, int(mx.x) + 1), iy1 = std::min(h_ - 1, int(mx.y) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float qx = std::fabs(x + 0.5f - c.x) - h.x, qy = std::fabs(y + 0.5f - c.y) - h.y;
            // The first term measures outwards past the corner centres, the second is negative
            // within them. At the middle of that 20 by 10 box, q is (-7, -2) and d is 0 - 2 - 3 =
            // -5, the distance to the top or bottom edge.
            float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                      std::min(std::max(qx, qy), 0.0f) - rad;
            // Runs from 0 at the top to 1 at the bottom. The lower bound of 1 prevents a division
            // by zero for a box without height.
            float t = Clamp01((y + 0.5f - mn.y) / std::max(mx.y - mn.y, 1.0f));
            Rgba col{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                     top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
            Blend(x, y, col, Clamp01(0.5f - d));
        }
}

void IconCanvas::Polygon(const std::vector<P2>& pts, Rgba col) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (P2 p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Fill(
        x0, y0, x1, y1,
        [&](P2 p) {
            float d = 1e9f;
            bool inside = false;
            // j follows one behind i and starts at the last point, so the closing edge is
            // included.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                d = std::min(d, SegDist(p, pts[j], pts[i]));
                // Even-odd rule: each edge crossed to the right of p flips the state, so an area
                // enclosed twice counts as outside. The first test is true only if the two y
                // values differ, which keeps the division below from being by zero.
                if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                    p.x <
                        (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    inside = !inside;
            }
            return inside ? -d : d;
        },
        col);
}

// t is the full width and the ends are round. With a equal to b this draws a dot of diameter t.
void IconCanvas::Line(P2 a, P2 b, float t, Rgba col) {
    Fill(
        std::min(a.x, b.x) - t, std::min(a.y, b.y) - t, std::max(a.x, b.x) + t,
        std::max(a.y, b.y) + t, [&](P2 p) { return SegDist(p, a, b) - t * 0.5f; }, col);
}

bool IconCanvas::WritePng(const std::string& path) const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        for (int k = 0; k < 3; ++k) {
            // PNG expects colours that are not multiplied by alpha. A stored 0.5 with alpha 0.5
            // goes back to 1 and is written as 255. Nearly transparent pixels become black instead
            // of being divided by almost zero.
            float v = a > 1e-6f ? px_[i + k] / a : 0.0f; // un-premultiply
            out[i + k] = static_cast<uint8_t>(std::lround(Clamp01(v) * 255));
        }
        out[i + 3] = static_cast<uint8_t>(std::lround(Clamp01(a) * 255));
    }
    // The last argument is the row length in bytes. The writer returns 0 on failure, for instance
    // when the path cannot be opened.
    return stbi_write_png(path.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
}

} // namespace artgen
