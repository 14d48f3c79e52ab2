// Content the renderer reads: material files (and the messages for malformed ones), images,
// fonts and UTF-8 text, unknown model names, and PNG writing errors.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class RenderContent : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        engine::EngineConfig cfg;
        cfg.contentDir = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";
        StartEngine(cfg);
    }
};

TEST(Material, ParsesEveryFieldOfAMaterialFile) {
    std::string error;
    auto m = Material::Parse(
        R"({"shader": "Transparent", "color": [1, 0.5, 0.25], "mainTextureOffset": [0.5, 0],
        "mainTextureScale": [2, 3], "doubleSided": true, "floats": {"tint": 1.5},
        "vectors": {"LightDir": [0, 1, 0, 0]}})",
        "materials/x.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, ShaderKind::Transparent);
    EXPECT_EQ(m->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(m->mainTextureOffset, (Vector2{0.5f, 0}));
    EXPECT_EQ(m->mainTextureScale, (Vector2{2, 3}));
    EXPECT_TRUE(m->doubleSided);
    EXPECT_FLOAT_EQ(m->GetFloat("tint"), 1.5f);
    EXPECT_EQ(m->GetVector("LightDir"), (Vector4{0, 1, 0, 0}));
    EXPECT_TRUE(m->transparent());
}

TEST(Material, MalformedFilesAreRefusedNamingFileAndField) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"shader": "Shiny"})", "'shader'"},
        {R"({"color": [1, 2]})", "'color'"},
        {R"({"color": "red"})", "'color'"},
        {R"({"mainTexture": 5})", "'mainTexture'"},
        {R"({"mainTextureOffset": [1, 2, 3]})", "'mainTextureOffset'"},
        {R"({"floats": {"a": "b"}})", "'floats.a'"},
        {R"({"vectors": {"v": [1]}})", "'vectors.v'"},
        {R"({"colour": [1, 1, 1]})", "'colour'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Material::Parse(c.text, "content/materials/bad.json", error)) << c.text;
        EXPECT_NE(error.find("content/materials/bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(Material, InstancesAreIndependentCopies) {
    auto base = Material::Default();
    auto copy = base->Clone();
    copy->SetColor("_Color", {1, 0, 0, 1});
    copy->SetTextureOffset("_MainTex", {0.25f, 0});
    copy->SetFloat("k", 2);
    EXPECT_EQ(base->color, Color::white());
    EXPECT_EQ(base->mainTextureOffset, (Vector2{0, 0}));
    EXPECT_FALSE(base->HasProperty("k"));
    EXPECT_EQ(copy->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy->GetColor("_Color"), (Color{1, 0, 0, 1}));
}

TEST_F(RenderContent, UnknownAssetsLogAndReadAsNull) {
    Log::Mark();
    EXPECT_FALSE(Assets::Load<Mesh>("models/no_such_model"));
    EXPECT_GE(Log::CountSinceMark("docs/content.md"), 1);
    EXPECT_FALSE(Assets::Load<Texture>("ui/no_such_picture"));
    EXPECT_FALSE(Assets::Load<Material>("materials/no_such_material"));
    EXPECT_TRUE(Assets::Load<Material>("Sky"));
    EXPECT_TRUE(Assets::Load<Mesh>("models/coach3"));
    EXPECT_TRUE(Assets::Load<Texture>("ui/pause"));
}

TEST(Texture, UnreadableImagesLeaveTheTextureUnchanged) {
    Texture t(2, 2, Color::red());
    EXPECT_FALSE(t.LoadImage("this is not an image"));
    EXPECT_FALSE(t.LoadImage(""));
    EXPECT_EQ(t.width, 2);
    EXPECT_EQ(t.GetPixel(1, 1), Color::red());
    std::string error;
    EXPECT_FALSE(Texture::FromFile("/nonexistent/picture.png", error));
    EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos);
}

TEST_F(RenderContent, FontMeasuresAndDecodesUtf8Safely) {
    Font* f = Font::Default();
    ASSERT_TRUE(f) << "content/fonts/DejaVuSans.ttf is shipped";
    // Wider text measures wider; a second line doubles the height; sizes scale linearly.
    EXPECT_GT(f->Measure("WWWW", 20).x, f->Measure("iiii", 20).x);
    EXPECT_NEAR(f->Measure("a\nb", 20).y, 2 * f->Measure("a", 20).y, 1e-3f);
    EXPECT_NEAR(f->Measure("Speed", 40).x, 2 * f->Measure("Speed", 20).x,
                f->Measure("Speed", 20).x * 0.08f);
    // Accented Latin and Cyrillic glyphs exist (their width is not that of '?').
    float q = f->LineWidth("?", 30);
    EXPECT_NE(f->LineWidth("\xC3\xA9", 30), q); // é
    EXPECT_NE(f->LineWidth("\xD0\x96", 30), q); // Ж
    // Malformed UTF-8: every bad byte is one '?', never a read past the end.
    struct Case {
        std::string bytes;
        std::vector<uint32_t> cps;
    } cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x9A\x82", {0x1F682}},
        {"\xC3", {'?'}},
        {"\xE2\x82", {'?', '?'}},
        {"\xFF"
         "A",
         {'?', 'A'}},
        {"\xC3"
         "A",
         {'?', 'A'}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.bytes.size();)
            got.push_back(Font::NextCodepoint(c.bytes, i));
        EXPECT_EQ(got, c.cps);
    }
}

TEST_F(RenderContent, CharactersTheFaceLacksComeFromTheFallbackOnce) {
    std::string bytes;
    ASSERT_TRUE(engine::Paths::ReadFile(engine::Paths::ContentFile("fonts/DejaVuSans.ttf"), bytes));
    Font plain;
    std::string error;
    ASSERT_TRUE(plain.Load(bytes, error)) << error;
    const std::string chinese = "\xE5\xBC\x80\xE5\xA7\x8B"; // two ideographs
    float q = plain.LineWidth("?", 30);
    // Without a fallback an ideograph draws as '?'.
    EXPECT_NEAR(plain.LineWidth(chinese, 30), 2 * q, 1e-3f);
    auto fallback = Font::SystemFallback();
    ASSERT_TRUE(fallback) << "scripts/deps.sh installs fonts-droid-fallback";
    ASSERT_TRUE(plain.SetFallback(fallback, error)) << error;
    uint32_t revision = plain.atlas().revision;
    // Ideographs are square and wider than '?'; each is baked once per bake size.
    EXPECT_GT(plain.LineWidth(chinese, 30), 2.5f * q);
    int baked = plain.fallbackGlyphCount();
    EXPECT_EQ(baked, 2);
    EXPECT_NE(plain.atlas().revision, revision);
    plain.LineWidth(chinese + chinese, 30);
    EXPECT_EQ(plain.fallbackGlyphCount(), baked);
    // A character neither face has stays '?' and is not looked up again.
    EXPECT_NEAR(plain.LineWidth("\xF3\xA0\x80\x80", 30), q, 1e-3f);
    EXPECT_EQ(plain.fallbackGlyphCount(), baked);
    int glyphs = 0;
    plain.LayoutLine(chinese, 30, {0, 0}, [&](const engine::GlyphQuad& g) {
        ++glyphs;
        EXPECT_GT(g.rect.width, 10.0f);
        EXPECT_GT(g.uv.y, 0.0f);
        EXPECT_LE(g.uv.y + g.uv.height, 0.5f + 1e-6f) << "fallback glyphs sit in the upper half";
    });
    EXPECT_EQ(glyphs, 2);
    // Bytes that are not a font are refused and leave the font as it was.
    EXPECT_FALSE(plain.SetFallback(std::make_shared<const std::string>("not a font"), error));
    EXPECT_TRUE(plain.hasFallback());
}

// A font without a fallback face keeps only the baked half of the atlas; attaching a face grows
// it, and every baked glyph still reads the same pixels.
TEST_F(RenderContent, AttachingAFallbackGrowsTheAtlasAndKeepsTheBakedGlyphs) {
    std::string bytes, error;
    ASSERT_TRUE(engine::Paths::ReadFile(engine::Paths::ContentFile("fonts/DejaVuSans.ttf"), bytes));
    Font font;
    ASSERT_TRUE(font.Load(bytes, error)) << error;
    EXPECT_EQ(font.atlas().height, 1024);
    // The coverage under each glyph's rectangle, read through its atlas coordinates.
    auto coverage = [&](std::string_view text, float size) {
        std::vector<long> sums;
        font.LayoutLine(text, size, {0, 0}, [&](const engine::GlyphQuad& g) {
            const engine::Texture& t = font.atlas();
            int x0 = int(std::lround(g.uv.x * t.width)),
                x1 = int(std::lround((g.uv.x + g.uv.width) * t.width));
            int y0 = int(std::lround(g.uv.y * t.height)),
                y1 = int(std::lround((g.uv.y + g.uv.height) * t.height));
            long sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    sum += t.pixels[size_t(y) * t.width + x];
            sums.push_back(sum);
        });
        return sums;
    };
    const auto small = coverage("Ag\xC3\xA9\xD0\x96", 20),
               large = coverage("Ag\xC3\xA9\xD0\x96", 60);
    ASSERT_EQ(small.size(), 4u);
    for (long s : small)
        EXPECT_GT(s, 0);
    auto fallback = Font::SystemFallback();
    ASSERT_TRUE(fallback) << "scripts/deps.sh installs fonts-droid-fallback";
    uint32_t revision = font.atlas().revision;
    ASSERT_TRUE(font.SetFallback(fallback, error)) << error;
    EXPECT_EQ(font.atlas().height, 2048);
    EXPECT_NE(font.atlas().revision, revision) << "the grown atlas is uploaded again";
    EXPECT_EQ(coverage("Ag\xC3\xA9\xD0\x96", 20), small);
    EXPECT_EQ(coverage("Ag\xC3\xA9\xD0\x96", 60), large);
}

TEST_F(RenderContent, AFontLoadedByNameReadsTheFallbackFaceOnlyWhenACharacterNeedsIt) {
    auto font = engine::Assets::Load<Font>("fonts/DejaVuSans-Bold");
    ASSERT_TRUE(font);
    font->LineWidth("Caf\xC3\xA9 \xD0\x96 \xCE\xA9", 30); // Latin-1, Cyrillic, Greek: its own face
    EXPECT_FALSE(font->hasFallback());
    const std::string chinese = "\xE5\xBC\x80";
    float q = font->LineWidth("?", 30);
    EXPECT_GT(font->LineWidth(chinese, 30), 1.5f * q) << "the ideograph comes from the fallback";
    EXPECT_TRUE(font->hasFallback());
    EXPECT_EQ(font->fallbackGlyphCount(), 1);
}

TEST(Renderer, WritingAPngToAMissingFolderSaysSo) {
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    std::string error;
    EXPECT_FALSE(Renderer::WritePng("/nonexistent-folder/shot.png", px, 4, 4, error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
    EXPECT_FALSE(Renderer::WritePng("/tmp/x.png", px, 8, 8, error))
        << "too few pixels for the size";
}

} // namespace

// A text that first needs the fallback face grows its font's atlas in the middle of a frame:
// texts of that font queued before it must follow the move, or they draw rows that now hold
// other glyphs for that frame.
TEST_F(RenderContent, TextsQueuedBeforeTheAtlasGrewFollowIt) {
    std::string bytes, error;
    ASSERT_TRUE(
        engine::Paths::ReadFile(engine::Paths::ContentFile("fonts/DejaVuSans-Bold.ttf"), bytes));
    Font font;
    ASSERT_TRUE(font.Load(bytes, error)) << error;
    auto fallback = Font::SystemFallback();
    ASSERT_TRUE(fallback) << "scripts/deps.sh installs fonts-droid-fallback";
    auto uvs = [] {
        std::vector<float> v;
        for (const engine::Vertex2D& x : engine::Draw2D::vertices())
            v.push_back(x.uv.y);
        return v;
    };
    const engine::Rect box{0, 0, 200, 40};
    engine::Draw2D::Clear();
    engine::Draw2D::Text("BRAKE", box, 18, engine::Color::white(), engine::TextAlign::UpperLeft,
                         &font);
    ASSERT_TRUE(font.SetFallback(fallback, error)) << error; // as the next text's ideograph does
    engine::Draw2D::FollowGrownAtlases();
    const auto followed = uvs();
    engine::Draw2D::Clear();
    engine::Draw2D::Text("BRAKE", box, 18, engine::Color::white(), engine::TextAlign::UpperLeft,
                         &font);
    const auto fresh = uvs();
    engine::Draw2D::Clear();
    ASSERT_EQ(followed.size(), fresh.size());
    ASSERT_FALSE(fresh.empty());
    for (size_t i = 0; i < fresh.size(); ++i)
        EXPECT_NEAR(followed[i], fresh[i], 1e-6f) << "vertex " << i;
}

// A panel that is see-through at every corner blends to nothing, yet a software rasteriser
// would still blend every pixel under it (a resting full-screen fader cost a tenth of a level's
// frame): it is not queued. A gradient with one visible corner still draws.
TEST(Draw2DQueue, QuadsSeeThroughAtEveryCornerAreNotQueued) {
    struct Case {
        const char* what;
        uint8_t alpha[4];
        size_t vertices;
    };
    const Case cases[] = {{"all corners clear", {0, 0, 0, 0}, 0},
                          {"one corner visible", {0, 0, 0, 1}, 6},
                          {"opaque", {255, 255, 255, 255}, 6}};
    for (const Case& c : cases) {
        engine::Draw2D::Clear();
        engine::Vertex2D v[4] = {};
        for (int i = 0; i < 4; ++i) {
            v[i].position = {i == 2 || i == 3 ? 1280.0f : 0.0f, i == 1 || i == 2 ? 720.0f : 0.0f};
            v[i].color = {0, 0, 0, c.alpha[i]};
        }
        engine::Draw2D::Quad(v, nullptr);
        EXPECT_EQ(engine::Draw2D::vertices().size(), c.vertices) << c.what;
    }
    engine::Draw2D::Clear();
}
