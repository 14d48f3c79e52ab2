#pragma once
// Screen-space drawing for the UI, screen texts and textures, and overlays: coloured or
// textured quads and texts, queued during the frame and drawn by the renderer over every
// camera, in the order queued. Coordinates are screen pixels with the origin at the bottom
// left. Nothing is drawn headless; the queue is emptied every rendered frame.
#include "engine/core/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <string_view>
#include <vector>

namespace engine {

/// Horizontal and vertical placement of a text inside its rectangle.
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// One corner of a 2D quad.
struct Vertex2D {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

/// A font atlas grows when its font first needs a fallback character, keeping its baked rows at
/// the top of the taller picture (Font::GrowForFallback). Moves the v of `count` vertices from
/// `first`, queued when `tex` was `queuedHeight` rows tall, onto the same rows of the grown
/// atlas, and records the new height in `queuedHeight`; does nothing for any other texture.
template <class V>
void FollowGrownAtlas(const Texture* tex, int& queuedHeight, V* first, int count) {
    if (!tex || !tex->singleChannel || queuedHeight <= 0 || tex->height <= queuedHeight) return;
    // v = 1 - row / height with rows counted from the top, which stay where they were.
    const float k = static_cast<float>(queuedHeight) / static_cast<float>(tex->height);
    for (int i = 0; i < count; ++i)
        first[i].uv.y = 1.0f - (1.0f - first[i].uv.y) * k;
    queuedHeight = tex->height;
}

/// The queue of 2D primitives of the current frame.
class Draw2D {
  public:
    /// A filled rectangle.
    static void Rect(const engine::Rect& px, const Color& c);
    /// A texture (or part of it, `uv` in 0..1) stretched over `px` and tinted by `c`.
    static void Image(const engine::Rect& px, const Texture* tex, const Color& c = Color::white(),
                      const engine::Rect& uv = {0, 0, 1, 1});
    /// Any four corners (clockwise or not; quads are drawn without face culling).
    static void Quad(const Vertex2D (&corners)[4], const Texture* tex);
    /// Text inside `px`, aligned; lines break at "\n" and, with `wrap`, at spaces to fit the
    /// width. `size` is the font's pixel height; `lineSpacing` multiplies the line height.
    /// Null font: Font::Default().
    static void Text(std::string_view utf8, const engine::Rect& px, float size, const Color& c,
                     TextAlign align = TextAlign::UpperLeft, const Font* font = nullptr,
                     bool wrap = false, float lineSpacing = 1.0f);
    /// Restricts later primitives to `px` (a mask); ClearClip() lifts it.
    static void SetClip(const engine::Rect& px);
    static void ClearClip();

    // ---- renderer side ----
    struct Batch {
        const Texture* texture; // null: plain colour
        int first, count;       // vertices (6 per quad)
        bool clip;
        engine::Rect clipRect;
        int textureHeight; // the texture's height when the quads were queued
    };
    /// A font atlas grows when its font first needs a fallback character, and its glyphs move
    /// (Font keeps the baked rows at the top of the taller atlas). Texts queued earlier in the
    /// frame still carry the old coordinates: this moves them too. Call after queueing a frame's
    /// texts, before they are drawn (the UI overlay does).
    static void FollowGrownAtlases();
    static const std::vector<Vertex2D>& vertices();
    static const std::vector<Batch>& batches();
    static void Clear();
};

} // namespace engine
