#pragma once
// TrueType fonts rasterised into a glyph atlas for the UI and 3D texts.
//
// A Font is an asset loaded by name from content/fonts ("fonts/DejaVuSans" reads
// content/fonts/DejaVuSans.ttf). Glyphs of Latin (Basic, Latin-1, Extended-A), Greek and
// Cyrillic are baked at two sizes into one single-channel atlas; text is laid out at any pixel
// size from the nearer bake. Layout is in pixels, y up, starting at the baseline.
//
// Characters the face lacks (Chinese, Japanese, Korean, ...) come from a fallback face when
// one is attached: each is rasterised the first time layout meets it, into the atlas's upper
// half, and kept. Fonts loaded by name use SystemFallback(), read the first time layout meets
// a character their own face lacks (a game played in a Latin script never reads it).
#include "engine/core/Asset.h"
#include "engine/core/Camera.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A glyph placed by layout: its rectangle (pixels, y up) and its atlas coordinates (0..1).
struct GlyphQuad {
    Rect rect;
    Rect uv;
};

/// A TrueType face with its baked glyph atlas.
class Font : public Asset {
  public:
    Font();
    ~Font() override;
    /// Reads a .ttf file's bytes and bakes the atlas; false with `error` when unusable.
    bool Load(const std::string& ttfBytes, std::string& error);
    /// Attaches a second face for the characters this one lacks; the font shares the bytes.
    /// False with `error` (and nothing attached) when they are not a TrueType font.
    bool SetFallback(std::shared_ptr<const std::string> ttfBytes, std::string& error);
    /// The fallback face's bytes for every font loaded by name: content/fonts/Fallback.ttf
    /// when shipped, else the first of a fixed list of system CJK faces (Debian's
    /// fonts-droid-fallback first); null when there is none. Read once.
    static std::shared_ptr<const std::string> SystemFallback();
    /// Attaches SystemFallback() the first time layout needs a character this face lacks.
    void UseSystemFallbackWhenNeeded() { wantSystemFallback_ = true; }
    /// The atlas keeps its pixels only on the GPU once the renderer has uploaded them (a
    /// megabyte less per font); they are baked again from `contentFile` (the .ttf this font was
    /// loaded from, content-relative) when a new GL context needs them or a fallback face
    /// changes the atlas. No effect once a fallback face is attached.
    void KeepAtlasOnlyOnTheGpu(const std::string& contentFile);
    /// A fallback face is attached (a font waiting for the system one has none yet).
    bool hasFallback() const;
    /// Characters baked from the fallback face so far (each bake size counts once).
    int fallbackGlyphCount() const;

    /// Distance between baselines at `pixelSize`.
    float LineHeight(float pixelSize) const;
    /// Height of capitals above the baseline at `pixelSize`.
    float Ascent(float pixelSize) const;
    /// Width of the widest line and the height of all lines ("\n" breaks lines).
    Vector2 Measure(std::string_view utf8, float pixelSize) const;
    /// Horizontal advance of one line (no line breaks considered).
    float LineWidth(std::string_view utf8, float pixelSize) const;
    /// Places the glyphs of one line with its baseline starting at `origin`; calls
    /// `emit(const GlyphQuad&)` per visible glyph. Unknown characters show as '?'.
    template <class F>
    void LayoutLine(std::string_view utf8, float pixelSize, Vector2 origin, F&& emit) const;

    const Texture& atlas() const { return *atlas_; }
    Texture& atlas() { return *atlas_; }

    /// The game's default face ("fonts/DejaVuSans"), or null when the file is missing.
    static Font* Default();
    /// Decodes one UTF-8 code point starting at `i`, advancing `i`; malformed bytes give '?'.
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

    /// Glyph lookup for layout (implementation detail, public for the template above).
    struct Glyph {
        float x0, y0, x1, y1; // offsets from the pen, pixels, y up, at the bake size
        float u0, v0, u1, v1;
        float advance;
    };
    const Glyph* Find(uint32_t codepoint, float pixelSize, float& scale) const;

  private:
    struct Bake;
    struct Fallback;
    const Glyph* BakeFallback(Bake& bake, uint32_t codepoint) const;
    std::vector<std::unique_ptr<Bake>> bakes_;
    bool Attach(std::shared_ptr<const std::string> ttfBytes, std::string& error) const;
    bool AttachSystemFallback() const;
    void GrowForFallback() const;
    /// Packs the baked ranges of the face `data` into `top` (kAtlasW x kPackedH, stb's
    /// top-first rows); glyph places go to `bakes` when given. False when a range did not fit.
    static bool PackBaked(const unsigned char* data, std::vector<uint8_t>& top, int atlasH,
                          std::vector<std::unique_ptr<Bake>>* bakes);
    /// Gives the atlas its pixels back (baked again from atlasSource_) if only the GPU has
    /// them, and keeps them from then on; false when the file cannot be read again.
    bool RestoreAtlasPixels() const;
    std::string atlasSource_;
    // Mutable: layout through a const font attaches the system face on first need.
    mutable std::unique_ptr<Fallback> fallback_;
    mutable bool wantSystemFallback_ = false;
    std::shared_ptr<Texture> atlas_;
    float ascent_ = 0.8f, lineGap_ = 1.2f; // per pixel of size
};

template <class F>
void Font::LayoutLine(std::string_view s, float size, Vector2 origin, F&& emit) const {
    float x = origin.x;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = NextCodepoint(s, i);
        if (cp == '\n') break;
        float scale = 1.0f;
        const Glyph* g = Find(cp, size, scale);
        if (!g) continue;
        if (g->x1 > g->x0) {
            GlyphQuad q;
            q.rect = {x + g->x0 * scale, origin.y + g->y0 * scale, (g->x1 - g->x0) * scale,
                      (g->y1 - g->y0) * scale};
            q.uv = {g->u0, g->v0, g->u1 - g->u0, g->v1 - g->v0};
            emit(q);
        }
        x += g->advance * scale;
    }
}

} // namespace engine
