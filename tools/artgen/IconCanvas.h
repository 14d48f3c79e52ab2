#pragma once
// A small RGBA canvas that draws anti-aliased shapes by signed distance (discs, rings,
// rounded boxes, polygons, thick lines) and writes PNG files. Coordinates are pixels with the
// origin at the top left, as in image files.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};
struct P2 {
    float x = 0, y = 0;
};

/// An image being drawn; shapes blend over what is there ("over" compositing).
class IconCanvas {
  public:
    IconCanvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }

    void Disc(P2 c, float r, Rgba col);
    void Ring(P2 c, float r, float thickness, Rgba col);
    /// An arc of a ring between two angles (degrees, 0 = right, counter-clockwise on screen).
    void Arc(P2 c, float r, float thickness, float fromDeg, float toDeg, Rgba col);
    void RoundBox(P2 min, P2 max, float radius, Rgba col);
    /// Vertical gradient inside a rounded box, top colour to bottom colour.
    void RoundBoxGradient(P2 min, P2 max, float radius, Rgba top, Rgba bottom);
    /// A simple polygon (any winding, may be concave).
    void Polygon(const std::vector<P2>& pts, Rgba col);
    /// A line with round caps.
    void Line(P2 a, P2 b, float thickness, Rgba col);

    bool WritePng(const std::string& path) const;
    const std::vector<float>& pixels() const { return px_; }

  private:
    template <class F> void Fill(float x0, float y0, float x1, float y1, F&& sdf, Rgba col);
    void Blend(int x, int y, Rgba c, float coverage);
    int w_, h_;
    std::vector<float> px_; // premultiplied RGBA
};

} // namespace artgen
