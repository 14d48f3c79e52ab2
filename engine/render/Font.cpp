/*
 * Turns TrueType data into glyph pictures in one single-channel atlas and answers text
 * measurements from them. Load bakes fixed character ranges at two sizes; Find picks a bake for
 * the wanted size and, for a character outside those ranges, attaches a fallback face and bakes
 * the glyph on demand. Even const calls such as LineWidth can therefore grow or repaint the atlas.
 * Until a fallback is attached, the atlas can be rebuilt from the font file, so its CPU pixels may
 * be dropped; afterwards they must stay. Glyph rows are counted from the top while packing but
 * stored bottom row first.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>

namespace engine {

namespace {
// The lower 1024 rows (in stb's top-first order) hold the ranges baked at load; the rest is
// filled on demand with characters from the fallback face. A font without a fallback face has
// only those rows (half the memory, on the CPU and in the GPU copy with its mipmaps); the atlas
// grows to its full height when a face is attached.
constexpr int kAtlasW = 1024, kAtlasH = 2048, kPackedH = 1024;
// Must stay in ascending order: Find takes the first size that suits and falls back to the last.
constexpr float kBakeSizes[] = {22.0f, 64.0f};
struct Range {
    int first, count;
};
// First code point and count: {32, 95} covers 32 to 126, and {160, 224} covers 160 to 383.
constexpr Range kRanges[] = {{32, 95}, {160, 224}, {0x370, 144}, {0x400, 96}};
} // namespace

struct Font::Bake {
    float size = 0;
    std::vector<std::pair<uint32_t, Glyph>> glyphs; // sorted by code point
    std::vector<std::pair<uint32_t, Glyph>> extra;  // from the fallback face, sorted
    // Points into `glyphs`, so that vector must not gain or lose entries once this is set.
    const Glyph* question = nullptr;
};

struct Font::Fallback {
    std::shared_ptr<const std::string> bytes; // stbtt_fontinfo points into these
    stbtt_fontinfo info{};
    int x = 0, y = kPackedH, rowH = 0; // shelf packer, stb's top-first rows
    int baked = 0;
    bool warnedFull = false;
    void Reset() {
        x = 0;
        y = kPackedH;
        rowH = 0;
        baked = 0;
    }
};

Font::Font() = default;
Font::~Font() {
    // The callback captures this font, and the texture is shared.
    if (atlas_) atlas_->remakePixels = nullptr; // it may outlive the font
}

void Font::KeepAtlasOnlyOnTheGpu(const std::string& contentFile) {
    // With a fallback face the atlas holds glyphs that the font file alone cannot reproduce, so it
    // keeps its pixels. Call this after Load, since without an atlas it does nothing.
    if (!atlas_ || fallback_) return;
    atlasSource_ = contentFile;
    atlas_->remakePixels = [this](Texture&) { RestoreAtlasPixels(); };
}

bool Font::RestoreAtlasPixels() const {
    Texture& t = *atlas_;
    if (!t.cpuCopyDropped) return true;
    std::string bytes;
    stbtt_fontinfo info;
    const bool read = Paths::ReadFile(Paths::ContentFile(atlasSource_), bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!read || bytes.size() < 12 ||
        !stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        Log::Error("Font '" + name + "': content/" + atlasSource_ +
                   " can no longer be read to bake its glyphs again; its texts show blank");
        return false;
    }
    // Packing the same file with the same settings puts every glyph where it was, so the existing
    // texture coordinates still hold and no bakes are collected.
    std::vector<uint8_t> top(static_cast<size_t>(kAtlasW) * kPackedH, 0);
    PackBaked(data, top, t.height, nullptr);
    t.pixels.assign(static_cast<size_t>(kAtlasW) * t.height, 0);
    // Turns the rows over: packed row 0 goes to stored row height - 1.
    for (int y = 0; y < kPackedH; ++y)
        std::copy_n(&top[static_cast<size_t>(y) * kAtlasW], kAtlasW,
                    &t.pixels[static_cast<size_t>(t.height - 1 - y) * kAtlasW]);
    t.cpuCopyDropped = false;
    return true;
}

bool Font::SetFallback(std::shared_ptr<const std::string> ttf, std::string& error) {
    return Attach(std::move(ttf), error);
}

// Const because Find, itself const, attaches the system face on first need. The new face is
// checked before anything changes, so a failed call leaves the old one in place.
bool Font::Attach(std::shared_ptr<const std::string> ttf, std::string& error) const {
    if (!ttf) {
        error = "no font bytes";
        return false;
    }
    auto fb = std::make_unique<Fallback>();
    // The face keeps its own reference to the bytes, because stb reads glyph outlines from them at
    // each later bake.
    fb->bytes = std::move(ttf);
    const auto* data = reinterpret_cast<const unsigned char*>(fb->bytes->data());
    if (fb->bytes->size() < 12 ||
        !stbtt_InitFont(&fb->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = "not a TrueType font";
        return false;
    }
    // From now on the atlas changes as fallback characters arrive: it keeps its pixels.
    if (atlas_) {
        // Growing copies the atlas's CPU pixels, so a dropped copy has to be brought back first.
        RestoreAtlasPixels();
        atlas_->remakePixels = nullptr;
    }
    fallback_ = std::move(fb);
    // These glyphs came from the previous face; characters are looked up again in the new one.
    for (auto& b : bakes_)
        b->extra.clear();
    if (atlas_ && atlas_->height < kAtlasH) GrowForFallback();
    return true;
}

void Font::GrowForFallback() const {
    Texture& t = *atlas_;
    const int oldH = t.height;
    std::vector<uint8_t> px(static_cast<size_t>(kAtlasW) * kAtlasH, 0);
    // Stored bottom row first: the baked rows become the upper rows, as in a full-height bake.
    std::copy(t.pixels.begin(), t.pixels.end(),
              px.begin() + static_cast<std::ptrdiff_t>(kAtlasH - oldH) * kAtlasW);
    t.pixels.swap(px);
    t.height = kAtlasH;
    // v = 1 - row / height, row counted from the top, which stays where it was.
    const float k = static_cast<float>(oldH) / kAtlasH;
    for (auto& b : bakes_)
        for (auto& entry : b->glyphs) {
            Glyph& g = entry.second;
            g.v0 = 1.0f - (1.0f - g.v0) * k;
            g.v1 = 1.0f - (1.0f - g.v1) * k;
        }
    t.Apply();
}

bool Font::AttachSystemFallback() const {
    if (!wantSystemFallback_) return false;
    // Cleared before the search, so a missing or unusable face is not looked for again at each
    // unknown character.
    wantSystemFallback_ = false; // tried once, found or not
    auto bytes = SystemFallback();
    if (!bytes) return false;
    std::string error;
    if (!Attach(std::move(bytes), error)) {
        Log::Warning("Font '" + name + "': the fallback face is " + error);
        return false;
    }
    return true;
}

bool Font::hasFallback() const {
    return fallback_ != nullptr;
}

int Font::fallbackGlyphCount() const {
    return fallback_ ? fallback_->baked : 0;
}

// Draws the baked ranges into `top`, kPackedH rows with the top row first. `atlasH` affects only
// the v coordinates, and with null `bakes` only pixels are produced. False with no bakes added
// means packing could not start; false with bakes present means that some glyphs did not fit.
bool Font::PackBaked(const unsigned char* data, std::vector<uint8_t>& top, int atlasH,
                     std::vector<std::unique_ptr<Bake>>* bakes) {
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, top.data(), kAtlasW, kPackedH, 0, 1, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    bool ok = true;
    for (float size : kBakeSizes) {
        auto bake = std::make_unique<Bake>();
        bake->size = size;
        for (const Range& r : kRanges) {
            std::vector<stbtt_packedchar> chars(r.count);
            if (!stbtt_PackFontRange(&pc, data, 0, size, r.first, r.count, chars.data()))
                ok = false;
            if (!bakes) continue;
            for (int i = 0; i < r.count; ++i) {
                const stbtt_packedchar& c = chars[i];
                // The atlas is stored bottom row first; stb packs top row first.
                Glyph g;
                g.x0 = c.xoff;
                g.x1 = c.xoff2;
                // stb measures y downwards from the baseline and glyph rectangles measure it
                // upwards, so signs flip and top and bottom swap. Likewise a glyph ending at
                // packed row 20 of 1024 gets v0 = 1 - 20 / 1024, about 0.98.
                g.y0 = -c.yoff2;
                g.y1 = -c.yoff;
                g.u0 = c.x0 / float(kAtlasW);
                g.u1 = c.x1 / float(kAtlasW);
                g.v0 = 1.0f - c.y1 / float(atlasH);
                g.v1 = 1.0f - c.y0 / float(atlasH);
                g.advance = c.xadvance;
                // An entry with neither width nor advance is left out, so Find goes on to the
                // fallback face or the question mark. The space is kept regardless.
                bool empty = c.x1 == c.x0 && c.xadvance == 0;
                if (!empty || r.first + i == 32)
                    bake->glyphs.emplace_back(static_cast<uint32_t>(r.first + i), g);
            }
        }
        if (!bakes) continue;
        // Find and the search for the question mark are binary searches over this order.
        std::sort(bake->glyphs.begin(), bake->glyphs.end(),
                  [](auto& a, auto& b) { return a.first < b.first; });
        bakes->push_back(std::move(bake));
    }
    stbtt_PackEnd(&pc);
    return ok;
}

bool Font::Load(const std::string& ttf, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    stbtt_fontinfo info;
    if (ttf.size() < 12 || !stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = "not a TrueType font";
        return false;
    }
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    float em = stbtt_ScaleForPixelHeight(&info, 1.0f);
    ascent_ = asc * em;
    lineGap_ = (asc - desc + gap) * em;

    // A face attached before Load needs the full height at once, because BakeFallback addresses
    // rows by kAtlasH.
    const int atlasH = fallback_ ? kAtlasH : kPackedH;
    atlas_ = std::make_shared<Texture>();
    atlas_->width = kAtlasW;
    atlas_->height = atlasH;
    atlas_->singleChannel = true;
    atlas_->wrapMode = TextureWrapMode::Clamp;
    atlas_->pixels.assign(static_cast<size_t>(kAtlasW) * atlasH, 0);
    std::vector<uint8_t> top(static_cast<size_t>(kAtlasW) * kPackedH, 0);

    bakes_.clear();
    // The new atlas holds no fallback glyphs, so shelf packing starts again below the baked rows.
    if (fallback_) fallback_->Reset();
    if (!PackBaked(data, top, atlasH, &bakes_)) {
        // Only a packer that could not start is fatal; a full atlas still leaves a usable font.
        if (bakes_.empty()) {
            error = "cannot start the glyph atlas";
            return false;
        }
        Log::Warning("font atlas is full; some glyphs are missing");
    }
    for (auto& b : bakes_) {
        auto it = std::lower_bound(b->glyphs.begin(), b->glyphs.end(), uint32_t('?'),
                                   [](auto& p, uint32_t c) { return p.first < c; });
        b->question = it != b->glyphs.end() && it->first == '?' ? &it->second : nullptr;
    }
    for (int y = 0; y < kPackedH; ++y)
        std::copy_n(&top[static_cast<size_t>(y) * kAtlasW], kAtlasW,
                    &atlas_->pixels[static_cast<size_t>(atlasH - 1 - y) * kAtlasW]);
    atlas_->Apply();
    return true;
}

// Null means the font has no bakes or no question mark to show instead; `scale` may then be unset.
// A returned fallback glyph lives in a vector, so use it before looking up another character.
const Font::Glyph* Font::Find(uint32_t cp, float size, float& scale) const {
    if (bakes_.empty()) return nullptr;
    // Bakes are owned through pointers, so a const font can still add fallback glyphs.
    Bake* b = bakes_.back().get();
    // A bake serves sizes up to a quarter above its own: 27 uses the 22 pixel bake, while 30
    // exceeds 27.5 and uses the 64 pixel one at scale 30 / 64. Larger sizes stretch the last bake.
    for (auto& k : bakes_)
        if (size <= k->size * 1.25f) {
            b = k.get();
            break;
        }
    scale = size / b->size;
    auto it = std::lower_bound(b->glyphs.begin(), b->glyphs.end(), cp,
                               [](auto& p, uint32_t c) { return p.first < c; });
    if (it != b->glyphs.end() && it->first == cp) return &it->second;
    // Characters below 0x80 go straight to the question mark and never cause the fallback face to
    // be read.
    if (cp < 0x80 || (!fallback_ && !AttachSystemFallback())) return b->question;
    auto& extra = b->extra;
    auto ex = std::lower_bound(extra.begin(), extra.end(), cp,
                               [](auto& p, uint32_t c) { return p.first < c; });
    if (ex != extra.end() && ex->first == cp) return &ex->second;
    return BakeFallback(*b, cp);
}

// Needs an attached face and an atlas of full height, which Attach and Load both see to. Whatever
// the result, it is stored in `extra`, so each character is tried once per bake size.
const Font::Glyph* Font::BakeFallback(Bake& bake, uint32_t cp) const {
    Fallback& fb = *fallback_;
    // A character neither face has is remembered as the question mark, so it is looked up
    // once, not every frame.
    Glyph g = bake.question ? *bake.question : Glyph{0, 0, 0, 0, 0, 0, 0, 0, 0};
    int index = stbtt_FindGlyphIndex(&fb.info, static_cast<int>(cp));
    if (index != 0) {
        float scale = stbtt_ScaleForPixelHeight(&fb.info, bake.size);
        int ix0, iy0, ix1, iy1, adv, lsb;
        stbtt_GetGlyphBitmapBox(&fb.info, index, scale, scale, &ix0, &iy0, &ix1, &iy1);
        stbtt_GetGlyphHMetrics(&fb.info, index, &adv, &lsb);
        int w = ix1 - ix0, h = iy1 - iy0;
        // Shelves fill from left to right with a free texel after each glyph. At x = 1000 a glyph
        // 30 wide needs 1031 columns, so a new shelf opens below the tallest glyph of the current
        // one.
        if (fb.x + w + 1 > kAtlasW) {
            fb.x = 0;
            fb.y += fb.rowH + 1;
            fb.rowH = 0;
        }
        // Out of room, `g` stays the question mark and is still remembered below.
        if (w > kAtlasW || fb.y + h > kAtlasH) {
            if (!fb.warnedFull)
                Log::Warning("font atlas is full; further fallback characters show as '?'");
            fb.warnedFull = true;
        } else {
            // At least one byte, so that a blank glyph has a buffer to point into; it still gets
            // its advance.
            std::vector<unsigned char> bitmap(static_cast<size_t>(std::max(w * h, 1)));
            if (w > 0 && h > 0)
                stbtt_MakeGlyphBitmap(&fb.info, bitmap.data(), w, h, w, scale, scale, index);
            // The atlas is stored bottom row first.
            for (int row = 0; row < h; ++row)
                std::copy_n(
                    &bitmap[static_cast<size_t>(row) * w], w,
                    &atlas_->pixels[static_cast<size_t>(kAtlasH - 1 - (fb.y + row)) * kAtlasW +
                                    fb.x]);
            g.x0 = static_cast<float>(ix0);
            g.x1 = static_cast<float>(ix1);
            // A box from -18 to 4 in stb's downward y becomes y0 = -4 and y1 = 18.
            g.y0 = static_cast<float>(-iy1);
            g.y1 = static_cast<float>(-iy0);
            g.u0 = fb.x / float(kAtlasW);
            g.u1 = (fb.x + w) / float(kAtlasW);
            g.v0 = 1.0f - (fb.y + h) / float(kAtlasH);
            g.v1 = 1.0f - fb.y / float(kAtlasH);
            g.advance = adv * scale;
            fb.x += w + 1;
            fb.rowH = std::max(fb.rowH, h);
            ++fb.baked;
            atlas_->Apply();
        }
    }
    auto at = std::lower_bound(bake.extra.begin(), bake.extra.end(), cp,
                               [](auto& p, uint32_t c) { return p.first < c; });
    // Inserting at the lower bound keeps `extra` sorted for Find, but may move earlier entries, so
    // pointers to them end here.
    return &bake.extra.insert(at, {cp, g})->second;
}

float Font::LineHeight(float size) const {
    return lineGap_ * size;
}
float Font::Ascent(float size) const {
    return ascent_ * size;
}

// Stops at the first line break. Looking up a character can bake it, so measuring may change the
// atlas.
float Font::LineWidth(std::string_view s, float size) const {
    float w = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = NextCodepoint(s, i);
        if (cp == '\n') break;
        float scale;
        if (const Glyph* g = Find(cp, size, scale)) w += g->advance * scale;
    }
    return w;
}

Vector2 Font::Measure(std::string_view s, float size) const {
    float w = 0;
    int lines = 1;
    size_t start = 0;
    // The end counts as a line end: "a\n" measures two lines and an empty string one. Nothing is
    // wrapped here.
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '\n') {
            w = std::max(w, LineWidth(s.substr(start, i - start), size));
            if (i < s.size()) ++lines;
            start = i + 1;
        }
    return {w, LineHeight(size) * static_cast<float>(lines)};
}

// Decodes one UTF-8 character at `i`, which must be inside `s`, and moves `i` past it. It advances
// by at least one byte even on bad input, so callers' loops end.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = b(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return c < 0x80 ? c : '?';
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2: 0xE2 & 0x0F is 2,
    // then 0x82, then 0x20AC.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        uint8_t n = b(i + k);
        if ((n & 0xC0) != 0x80) {
            // The byte that broke the sequence is not consumed: C3 followed by 'A' gives '?' and
            // then 'A'.
            i += k;
            return '?';
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return cp;
}

namespace {
std::shared_ptr<Asset> LoadFont(const std::string& name) {
    std::string rel = name;
    if (rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".ttf") != 0) rel += ".ttf";
    std::string bytes;
    if (!Paths::ReadFile(Paths::ContentFile(rel), bytes)) return nullptr;
    auto f = std::make_shared<Font>();
    std::string error;
    if (!f->Load(bytes, error)) {
        Log::Error("Font '" + name + "': content/" + rel + " is " + error +
                   "; ship a .ttf file under content/fonts");
        return nullptr;
    }
    // The fallback face (a few MB) is read only once a character needs it.
    f->UseSystemFallbackWhenNeeded();
    // Has to follow Load, which creates the atlas, and takes the path from which the glyphs can be
    // baked again.
    f->KeepAtlasOnlyOnTheGpu(rel);
    return f;
}
// The constant exists only to run the registration during static initialisation.
const bool kLoader = (Assets::RegisterLoader(typeid(Font), LoadFont), true);
} // namespace

std::shared_ptr<const std::string> Font::SystemFallback() {
    static std::shared_ptr<const std::string> bytes;
    static std::string dir;
    static bool looked = false;
    // A failed search is remembered as well, as null bytes; only a changed content directory
    // starts a new one. The bytes are shared by every font that uses them.
    if (looked && dir == Paths::content()) return bytes;
    looked = true;
    dir = Paths::content();
    bytes.reset();
    // A fixed list, not a setting: content never chooses which file is read.
    const std::string candidates[] = {
        Paths::ContentFile("fonts/Fallback.ttf"),
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    for (const std::string& path : candidates) {
        std::string data;
        if (Paths::ReadFile(path, data) && data.size() >= 12) {
            bytes = std::make_shared<const std::string>(std::move(data));
            return bytes;
        }
    }
    Log::Warning("no fallback font for Chinese and other scripts: install Debian's "
                 "fonts-droid-fallback (scripts/deps.sh does) or ship content/fonts/Fallback.ttf");
    return bytes;
}

Font* Font::Default() {
    // Held here too, so clearing the asset cache does not pull the font from under the UI.
    static std::shared_ptr<Font> keep;
    static std::string dir;
    // Reloads when the content directory changes, which can free the earlier font, so callers
    // should not keep the pointer. After a failed load `keep` is null, and the next call tries
    // again.
    if (!keep || dir != Paths::content()) {
        dir = Paths::content();
        keep = Assets::Load<Font>("fonts/DejaVuSans").shared();
    }
    return keep.get();
}

ENGINE_REGISTER_TYPE(Font, Asset) {}

} // namespace engine
