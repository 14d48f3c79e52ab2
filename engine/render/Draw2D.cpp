/*
 * Collects a frame's 2D quads into one vertex list and cuts that list into batches that share
 * texture and clip state. Rectangles, images and glyphs all end in Push, which extends the last
 * batch or opens a new one, so queue order is draw order. The queue is a single static object
 * without locking, and its batches hold plain texture pointers, so a texture must outlive the
 * batches that name it. When a font atlas grows, FollowGrownAtlases corrects the quads queued
 * before, and Clear starts the next frame.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct Queue {
    std::vector<Vertex2D> verts;
    std::vector<Draw2D::Batch> batches;
    std::vector<std::string_view> lines;
    bool clip = false;
    Rect clipRect;
};
Queue& Q() {
    static Queue q;
    return q;
}

void Push(const Vertex2D (&c)[4], const Texture* tex) {
    // Fully transparent corners blend to nothing, but a software rasteriser still reads and
    // writes every pixel under them: a see-through panel over the whole screen (a fader at
    // rest, a backdrop that only catches clicks) would cost as much as a second HUD.
    if (c[0].color.a == 0 && c[1].color.a == 0 && c[2].color.a == 0 && c[3].color.a == 0) return;
    Queue& q = Q();
    // The height is part of the batch key because an atlas can grow between two quads of one text.
    // Quads made before and after then land in separate batches, and only the older batch is
    // rescaled later.
    const int height = tex ? tex->height : 0;
    if (q.batches.empty() || q.batches.back().texture != tex || q.batches.back().clip != q.clip ||
        q.batches.back().textureHeight != height ||
        (q.clip && (q.batches.back().clipRect.x != q.clipRect.x ||
                    q.batches.back().clipRect.y != q.clipRect.y ||
                    q.batches.back().clipRect.width != q.clipRect.width ||
                    q.batches.back().clipRect.height != q.clipRect.height)))
        q.batches.push_back({tex, static_cast<int>(q.verts.size()), 0, q.clip, q.clipRect, height});
    // Two triangles that share the diagonal from corner 0 to corner 2, so the corners must follow
    // the outline in either direction.
    for (int i : {0, 1, 2, 0, 2, 3})
        q.verts.push_back(c[i]);
    q.batches.back().count += 6;
}
} // namespace

void Draw2D::Quad(const Vertex2D (&c)[4], const Texture* tex) {
    Push(c, tex);
}

void Draw2D::Image(const engine::Rect& r, const Texture* tex, const Color& col,
                   const engine::Rect& uv) {
    if (col.a <= 0.0f) return;
    Color32 c = Color32::From(col);
    Vertex2D v[4] = {{{r.x, r.y}, {uv.x, uv.y}, c},
                     {{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, c},
                     {{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, c},
                     {{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, c}};
    Push(v, tex);
}

void Draw2D::Rect(const engine::Rect& r, const Color& c) {
    Image(r, nullptr, c);
}

void Draw2D::Text(std::string_view s, const engine::Rect& r, float size, const Color& col,
                  TextAlign align, const Font* font, bool wrap, float lineSpacing) {
    if (!font) font = Font::Default();
    if (!font || s.empty() || col.a <= 0.0f || size <= 0.0f) return;
    // A scratch list shared by all calls to save allocations. Its views point into `s` and are
    // used only within this call.
    auto& lines = Q().lines;
    lines.clear();
    size_t start = 0;
    // Running one step past the end treats the end of the text as a line break, so "a\nb" gives
    // two lines and "a\n" gives "a" and an empty one.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i != s.size() && s[i] != '\n') continue;
        std::string_view line = s.substr(start, i - start);
        while (wrap && line.size() > 1 && font->LineWidth(line, size) > r.width) {
            // Break at the last space that fits; a single long word stays whole.
            size_t cut = std::string_view::npos;
            for (size_t k = line.find(' '); k != std::string_view::npos;
                 k = line.find(' ', k + 1)) {
                if (font->LineWidth(line.substr(0, k), size) > r.width) break;
                cut = k;
            }
            if (cut == std::string_view::npos || cut == 0) break;
            lines.push_back(line.substr(0, cut));
            // The space at the cut belongs to neither line.
            line = line.substr(cut + 1);
        }
        lines.push_back(line);
        start = i + 1;
    }
    float natural = font->LineHeight(size);
    float lh = natural * (lineSpacing > 0 ? lineSpacing : 1.0f);
    // Extra spacing counts between lines, not after the last: three lines of natural height 20 at
    // spacing 1.5 take 30 * 2 + 20 = 80.
    float total = lh * static_cast<float>(lines.size() - 1) + natural;
    // Relies on the order of TextAlign, three columns per row: MiddleRight is 5, so row 1 and
    // column 2.
    int a = static_cast<int>(align);
    int row = a / 3, colA = a % 3;
    // Baseline of the first line: top edge minus the ascent, shifted for middle/lower.
    float top = r.y + r.height;
    if (row == 1) top = r.y + r.height * 0.5f + total * 0.5f;
    if (row == 2) top = r.y + total;
    float asc = font->Ascent(size) + (natural - font->Ascent(size) - size * 0.24f) * 0.5f;
    Color32 c = Color32::From(col);
    const Texture* atlas = &font->atlas();
    for (size_t li = 0; li < lines.size(); ++li) {
        // Measuring looks up every character, so if this line makes the atlas grow, that happens
        // before its own quads are built. Growth alters the texture in place, so `atlas` stays
        // valid.
        float w = font->LineWidth(lines[li], size);
        float x = r.x;
        if (colA == 1) x = r.x + (r.width - w) * 0.5f;
        if (colA == 2) x = r.x + r.width - w;
        float base = top - asc - lh * static_cast<float>(li);
        font->LayoutLine(
            lines[li], size, {std::floor(x), std::floor(base)}, [&](const GlyphQuad& g) {
                const engine::Rect& p = g.rect;
                const engine::Rect& t = g.uv;
                Vertex2D v[4] = {
                    {{p.x, p.y}, {t.x, t.y}, c},
                    {{p.x, p.y + p.height}, {t.x, t.y + t.height}, c},
                    {{p.x + p.width, p.y + p.height}, {t.x + t.width, t.y + t.height}, c},
                    {{p.x + p.width, p.y}, {t.x + t.width, t.y}, c}};
                Push(v, atlas);
            });
    }
}

void Draw2D::SetClip(const engine::Rect& r) {
    // There is one clip rectangle, not a stack: a second call replaces the first. Quads already
    // queued keep the clip stored in their batch.
    Q().clip = true;
    Q().clipRect = r;
}

void Draw2D::ClearClip() {
    Q().clip = false;
}

void Draw2D::FollowGrownAtlases() {
    Queue& q = Q();
    // textureHeight is passed by reference and updated, so a repeated call changes nothing. A v of
    // 0.5 queued at 1024 rows becomes 0.75 at 2048.
    for (Batch& b : q.batches)
        FollowGrownAtlas(b.texture, b.textureHeight, q.verts.data() + b.first, b.count);
}

const std::vector<Vertex2D>& Draw2D::vertices() {
    return Q().verts;
}
const std::vector<Draw2D::Batch>& Draw2D::batches() {
    return Q().batches;
}

void Draw2D::Clear() {
    Q().verts.clear();
    Q().batches.clear();
    // A clip left set would otherwise mask the next frame's quads.
    Q().clip = false;
}

} // namespace engine
