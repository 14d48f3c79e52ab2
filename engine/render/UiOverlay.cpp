// Draws the UI toolkit's output over the cameras: 3D text meshes (projected), the retained UI
// of every canvas (UIDrawList) and the immediate GUI commands, in that order.
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Bounds.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace engine {

namespace {

/// Where a picture file stands on disk: a file renamed over it (the downloaders' way) gets a
/// new inode, one rewritten in place a new size or modification time. All zero: no file.
struct FileStamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0) return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

/// Pictures and fonts by the names UI components use; failures are remembered (one error).
/// Pictures given by an absolute path are files the game writes while it runs (promotion
/// images, friends' pictures): they are looked at on disk each time they are drawn (one stat,
/// no allocation) and read again when the file there is no longer the one loaded, so a picture
/// downloaded over an old one, or one that was missing, shows at once.
struct UiAssets {
    struct Picture {
        std::shared_ptr<Texture> texture;
        FileStamp stamp;
    };
    std::map<std::string, Picture, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::string contentDir;
    /// Pictures replaced during this frame: quads queued before the file changed still point
    /// at them until the queue is drawn, so they are let go at the start of the next frame.
    std::vector<std::shared_ptr<Texture>> replaced;

    void BeginFrame() {
        replaced.clear();
        CheckContent();
    }
    void CheckContent() {
        if (contentDir != Paths::content()) {
            textures.clear();
            fonts.clear();
            contentDir = Paths::content();
        }
    }
    void LoadFile(const std::string& path, Picture& pic) {
        if (pic.texture) replaced.push_back(std::move(pic.texture));
        pic.texture.reset();
        if (pic.stamp == FileStamp{}) {
            Log::Error("UI picture: " + path + " does not exist");
            return;
        }
        std::string error;
        pic.texture = Texture::FromFile(path, error);
        if (!pic.texture) Log::Error("UI picture: " + error);
    }
    const Texture* TextureFor(std::string_view path) {
        if (path.empty()) return nullptr;
        auto it = textures.find(path);
        if (it != textures.end()) {
            Picture& pic = it->second;
            if (it->first[0] == '/') {
                FileStamp now = StampOf(it->first.c_str());
                if (!(now == pic.stamp)) {
                    pic.stamp = now;
                    LoadFile(it->first, pic);
                }
            }
            return pic.texture.get();
        }
        std::string p(path);
        Picture pic;
        if (p[0] == '/') {
            pic.stamp = StampOf(p.c_str());
            LoadFile(p, pic);
        } else {
            pic.texture = Assets::Load<Texture>(p).shared();
        }
        return textures.emplace(std::move(p), std::move(pic)).first->second.texture.get();
    }
    const Font* FontFor(std::string_view name, FontStyle style) {
        bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
        if (name.empty()) name = bold ? "fonts/DejaVuSans-Bold" : "fonts/DejaVuSans";
        auto it = fonts.find(name);
        if (it != fonts.end()) return it->second ? it->second.get() : Font::Default();
        auto f = Assets::Load<Font>(std::string(name)).shared();
        fonts.emplace(std::string(name), f);
        return f ? f.get() : Font::Default();
    }
};
UiAssets& A() {
    static UiAssets a;
    return a;
}

TextAlign AlignOf(TextAnchor a) {
    return static_cast<TextAlign>(static_cast<int>(a));
}

Vertex2D V(const Vector3& p, Vector2 uv, Color32 c) {
    return {{p.x, p.y}, uv, c};
}

/// Part of the quad a-b-c-d (bl, tl, tr, br) between fractions u0..u1 and v0..v1.
Vector3 Bilerp(const Vector3 (&q)[4], float u, float v) {
    Vector3 bottom = Vector3::LerpUnclamped(q[0], q[3], u);
    Vector3 top = Vector3::LerpUnclamped(q[1], q[2], u);
    return Vector3::LerpUnclamped(bottom, top, v);
}

void SubQuad(const Vector3 (&q)[4], float u0, float v0, float u1, float v1, const Rect& uv,
             Color32 c, const Texture* tex) {
    auto U = [&](float u) { return uv.x + uv.width * u; };
    auto W = [&](float v) { return uv.y + uv.height * v; };
    Vertex2D v[4] = {
        V(Bilerp(q, u0, v0), {U(u0), W(v0)}, c), V(Bilerp(q, u0, v1), {U(u0), W(v1)}, c),
        V(Bilerp(q, u1, v1), {U(u1), W(v1)}, c), V(Bilerp(q, u1, v0), {U(u1), W(v0)}, c)};
    Draw2D::Quad(v, tex);
}

void DrawImage(const Image& img, const Vector3 (&q)[4], const Color& color) {
    const Texture* tex = A().TextureFor(img.sprite);
    Color32 c = Color32::From(color);
    Rect full{0, 0, 1, 1};
    Vector3 corners[4] = {q[0], q[1], q[2], q[3]};
    if (img.preserveAspect && tex && tex->height > 0) {
        float w = Vector3::Distance(q[0], q[3]), h = Vector3::Distance(q[0], q[1]);
        float want = float(tex->width) / float(tex->height);
        if (w > 0 && h > 0) {
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
            if (w / h > want) {
                float f = want * h / w;
                u0 = 0.5f - f * 0.5f;
                u1 = 0.5f + f * 0.5f;
            } else {
                float f = (w / want) / h;
                v0 = 0.5f - f * 0.5f;
                v1 = 0.5f + f * 0.5f;
            }
            Vector3 tmp[4] = {Bilerp(q, u0, v0), Bilerp(q, u0, v1), Bilerp(q, u1, v1),
                              Bilerp(q, u1, v0)};
            for (int i = 0; i < 4; ++i)
                corners[i] = tmp[i];
        }
    }
    switch (img.type) {
    case ImageType::Filled: {
        float f = img.clampedFill();
        if (f <= 0) return;
        if (img.fillMethod == FillMethod::Horizontal) {
            if (img.fillOrigin == 1)
                SubQuad(corners, 1 - f, 0, 1, 1, full, c, tex);
            else
                SubQuad(corners, 0, 0, f, 1, full, c, tex);
            return;
        }
        if (img.fillMethod == FillMethod::Vertical) {
            if (img.fillOrigin == 1)
                SubQuad(corners, 0, 1 - f, 1, 1, full, c, tex);
            else
                SubQuad(corners, 0, 0, 1, f, full, c, tex);
            return;
        }
        // Radial fills: a fan of thin wedges around the pivot point of the fill.
        float span = img.fillMethod == FillMethod::Radial90    ? 90.0f
                     : img.fillMethod == FillMethod::Radial180 ? 180.0f
                                                               : 360.0f;
        Vector2 centre{0.5f, 0.5f};
        float start = 270.0f; // bottom
        if (img.fillMethod == FillMethod::Radial360) {
            const float starts[4] = {270, 0, 90, 180};
            start = starts[img.fillOrigin & 3];
        } else if (img.fillMethod == FillMethod::Radial180) {
            const Vector2 cs[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float st[4] = {180, 90, 0, 270};
            centre = cs[img.fillOrigin & 3];
            start = st[img.fillOrigin & 3];
        } else {
            const Vector2 cs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float st[4] = {90, 0, 270, 180};
            centre = cs[img.fillOrigin & 3];
            start = st[img.fillOrigin & 3];
        }
        float dir = img.fillClockwise ? -1.0f : 1.0f;
        int steps = std::max(2, static_cast<int>(std::ceil(span * f / 6.0f)));
        auto edge = [&](float deg) {
            float a = deg * Mathf::Deg2Rad;
            Vector2 d{std::cos(a), std::sin(a)};
            // Walk from the centre to the unit square's border.
            float t = 1e9f;
            if (d.x > 1e-6f) t = std::min(t, (1 - centre.x) / d.x);
            if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
            if (d.y > 1e-6f) t = std::min(t, (1 - centre.y) / d.y);
            if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
            return Vector2{centre.x + d.x * t, centre.y + d.y * t};
        };
        for (int i = 0; i < steps; ++i) {
            Vector2 p0 = edge(start + dir * span * f * i / steps);
            Vector2 p1 = edge(start + dir * span * f * (i + 1) / steps);
            Vertex2D v[4] = {V(Bilerp(corners, centre.x, centre.y), centre, c),
                             V(Bilerp(corners, p0.x, p0.y), p0, c),
                             V(Bilerp(corners, p1.x, p1.y), p1, c),
                             V(Bilerp(corners, p1.x, p1.y), p1, c)};
            Draw2D::Quad(v, tex);
        }
        return;
    }
    case ImageType::Sliced: {
        if (!tex || tex->width <= 0 || tex->height <= 0) break;
        float w = Vector3::Distance(corners[0], corners[3]),
              h = Vector3::Distance(corners[0], corners[1]);
        if (w <= 0 || h <= 0) return;
        // Border in sprite pixels, drawn at one screen pixel per sprite pixel (shrunk to fit).
        float l = img.border.x, b = img.border.y, r = img.border.z, t = img.border.w;
        float sx = std::min(1.0f, w / std::max(l + r, 1e-3f)),
              sy = std::min(1.0f, h / std::max(b + t, 1e-3f));
        float us[4] = {0, l * sx / w, 1 - r * sx / w, 1};
        float vs[4] = {0, b * sy / h, 1 - t * sy / h, 1};
        float tu[4] = {0, l / tex->width, 1 - r / tex->width, 1};
        float tv[4] = {0, b / tex->height, 1 - t / tex->height, 1};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                Rect uv{tu[i], tv[j], tu[i + 1] - tu[i], tv[j + 1] - tv[j]};
                float du = us[i + 1] - us[i], dv = vs[j + 1] - vs[j];
                if (du <= 0 || dv <= 0) continue;
                Vector3 cell[4] = {Bilerp(corners, us[i], vs[j]), Bilerp(corners, us[i], vs[j + 1]),
                                   Bilerp(corners, us[i + 1], vs[j + 1]),
                                   Bilerp(corners, us[i + 1], vs[j])};
                SubQuad(cell, 0, 0, 1, 1, uv, c, tex);
            }
        return;
    }
    case ImageType::Tiled: {
        // The sprite repeats at one screen pixel per sprite pixel.
        if (!tex || tex->width <= 0 || tex->height <= 0) break;
        float w = Vector3::Distance(corners[0], corners[3]),
              h = Vector3::Distance(corners[0], corners[1]);
        SubQuad(corners, 0, 0, 1, 1, {0, 0, w / tex->width, h / tex->height}, c, tex);
        return;
    }
    default:
        break;
    }
    SubQuad(corners, 0, 0, 1, 1, full, c, tex);
}

void DrawRetained() {
    for (const UIDrawItem& it : UIDrawList::Items()) {
        Graphic* g = it.graphic;
        if (!g || !g->alive()) continue;
        Vector3 q[4];
        Rect box = it.screenRect;
        if (it.screenSpace) {
            for (int i = 0; i < 4; ++i)
                q[i] = it.corners[i];
        } else {
            Camera* cam = it.canvas ? it.canvas->eventCamera() : Camera::screenCamera();
            if (!cam) continue;
            bool behind = false;
            float mnx = 1e9f, mny = 1e9f, mxx = -1e9f, mxy = -1e9f;
            for (int i = 0; i < 4; ++i) {
                q[i] = cam->WorldToScreenPoint(it.corners[i]);
                behind |= q[i].z <= 0;
                q[i].z = 0;
                mnx = std::min(mnx, q[i].x);
                mny = std::min(mny, q[i].y);
                mxx = std::max(mxx, q[i].x);
                mxy = std::max(mxy, q[i].y);
            }
            if (behind) continue;
            box = {mnx, mny, mxx - mnx, mxy - mny};
        }
        if (g->kind() == GraphicKind::Image) {
            DrawImage(static_cast<const Image&>(*g), q, it.color);
        } else {
            const Text& t = static_cast<const Text&>(*g);
            if (t.text.empty()) continue;
            // Canvas units to pixels: the drawn height over the rectangle's own height.
            float scale = 1.0f;
            if (RectTransform* rt = g->gameObject()->GetComponent<RectTransform>()) {
                float h = rt->rect().height;
                float drawnH = Vector3::Distance(q[0], q[1]);
                if (h > 1e-4f) scale = drawnH / h;
            }
            float size = static_cast<float>(t.fontSize) * scale;
            bool clip = t.verticalOverflow == VerticalWrapMode::Truncate;
            if (clip) Draw2D::SetClip({box.x, box.y - 1, box.width, box.height + 2});
            Draw2D::Text(t.text, box, size, it.color, AlignOf(t.alignment),
                         A().FontFor(t.font, t.fontStyle),
                         t.horizontalOverflow == HorizontalWrapMode::Wrap, t.lineSpacing);
            if (clip) Draw2D::ClearClip();
        }
    }
}

/// 3D texts as glyph quads in the plane of their object (x along its right, y along its up),
/// drawn by each camera whose culling mask has the object's layer.
void DrawTextMeshes(Camera& cam) {
    // Signs and labels stand all along a level; only those in view are laid out.
    const Frustum view = Frustum::FromMatrix(cam.projectionMatrix() * cam.worldToCameraMatrix());
    for (TextMesh* tm : TextMesh::All()) {
        if (tm->text.empty() || tm->color.a <= 0) continue;
        GameObject* go = tm->gameObject();
        if (!(cam.cullingMask & (1 << (go->layer & 31)))) continue;
        const Font* font = A().FontFor(tm->font, tm->fontStyle);
        if (!font) continue;
        const float px = 64.0f; // lay out at the larger bake, then scale to world units
        float unit = tm->lineHeight() / font->LineHeight(px);
        float lh = font->LineHeight(px) * (tm->lineSpacing > 0 ? tm->lineSpacing : 1.0f);
        Vector2 block = font->Measure(tm->text, px);
        int lines = 1;
        for (char ch : tm->text)
            lines += ch == '\n';
        block.y = lh * static_cast<float>(lines - 1) + font->LineHeight(px);
        // Block origin (top-left) relative to the anchor point, in layout pixels (y up).
        float left = -block.x * AnchorX(tm->anchor);
        float top = block.y * (1.0f - AnchorY(tm->anchor));
        Matrix4x4 m = tm->transform()->localToWorldMatrix();
        Vector3 push = tm->transform()->forward() * (-tm->offsetZ);
        {
            // A box around every anchor the block can have: the block's size from the anchor
            // point, through the transform's largest scale, plus the push off the anchor.
            const Vector3 sc = tm->transform()->lossyScale();
            const float scale = std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
            const float reach = (block.x + block.y) * unit * scale + std::fabs(tm->offsetZ);
            if (!view.Intersects({m.MultiplyPoint3x4({0, 0, 0}), {reach, reach, reach}})) continue;
        }
        Color32 c = Color32::From(tm->color);
        const Texture* atlas = &font->atlas();
        std::string_view text = tm->text;
        size_t start = 0;
        for (int li = 0; li < lines; ++li) {
            size_t end = text.find('\n', start);
            std::string_view line = text.substr(
                start, end == std::string_view::npos ? std::string_view::npos : end - start);
            float w = font->LineWidth(line, px);
            float x = left;
            if (tm->alignment == TextAlignment::Center) x = left + (block.x - w) * 0.5f;
            if (tm->alignment == TextAlignment::Right) x = left + block.x - w;
            float base = top - font->Ascent(px) - lh * static_cast<float>(li);
            font->LayoutLine(line, px, {x, base}, [&](const GlyphQuad& g) {
                auto P = [&](float gx, float gy) {
                    return m.MultiplyPoint3x4({gx * unit, gy * unit, 0}) + push;
                };
                const Rect& r = g.rect;
                const Rect& t = g.uv;
                WorldVertex v[4] = {
                    {P(r.x, r.y), {t.x, t.y}, c},
                    {P(r.x, r.y + r.height), {t.x, t.y + t.height}, c},
                    {P(r.x + r.width, r.y + r.height), {t.x + t.width, t.y + t.height}, c},
                    {P(r.x + r.width, r.y), {t.x + t.width, t.y}, c}};
                Renderer::WorldQuad(v, atlas);
            });
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
}

void DrawGuiCommands() {
    for (const GUIDrawCommand& c : GUI::Commands()) {
        switch (c.kind) {
        case GUIDrawCommand::Kind::Rect:
            Draw2D::Rect(c.rect, c.color);
            break;
        case GUIDrawCommand::Kind::Texture: {
            const Texture* t = A().TextureFor(c.texture);
            Draw2D::Image(c.rect, t, c.color);
            break;
        }
        case GUIDrawCommand::Kind::Text: {
            float size = static_cast<float>(c.fontSize > 0 ? c.fontSize : 16);
            const Font* font = A().FontFor(c.font, FontStyle::Normal);
            Rect r = c.rect;
            if (r.width <= 0 && r.height <= 0 && font) {
                Vector2 m = font->Measure(c.text, size);
                r = {r.x - m.x * AnchorX(c.alignment), r.y - m.y * AnchorY(c.alignment), m.x, m.y};
            }
            Draw2D::Text(c.text, r, size, c.color, AlignOf(c.alignment), font, c.wordWrap);
            break;
        }
        }
    }
}

const bool kOverlay = [] {
    Renderer::AddWorldPass([](Camera& cam) { DrawTextMeshes(cam); });
    Renderer::AddOverlay(
        [] {
            A().BeginFrame();
            if (Renderer::refreshing()) UIDrawList::Rebuild();
            DrawRetained();
            DrawGuiCommands();
            // A text may have grown its font's atlas after others of that font were queued.
            Draw2D::FollowGrownAtlases();
        },
        0);
    return true;
}();

} // namespace

} // namespace engine
