// Every localized text of the shipped scenes and prefabs: its key is in the table, and the first
// column's text is the text the scene was laid out with, so the first language looks exactly as
// drawn.
#include "controls/InputBindings.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Font.h"
#include "frontend/TextReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kContent = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";

Localization::TextReader& Table() {
    static Localization::TextReader reader;
    static bool loaded = false;
    if (!loaded) {
        std::ifstream in(kContent + "/text/MultiLanguageData.txt", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        loaded = reader.LoadText(ss.str(), error);
        EXPECT_TRUE(loaded) << error;
    }
    return reader;
}

void Walk(const nlohmann::json& o, const Localization::Language& first, const std::string& file,
          int& seen) {
    std::string key, text;
    bool observed = false;
    for (const auto& c : o.value("components", nlohmann::json::array())) {
        const auto fields = c.value("fields", nlohmann::json::object());
        const std::string type = c.value("type", "");
        if (type == "UITextObserver" || type == "TextObserver" || type == "UITextObserver3D") {
            observed = true;
            key = fields.value("key", "");
        } else if (type == "Text" || type == "TextMesh") {
            text = fields.value("text", "");
        }
    }
    if (observed) {
        ++seen;
        EXPECT_TRUE(first.keyValuePair.count(key))
            << file << ": " << o.value("name", "") << " has key \"" << key << "\" not in the table";
        EXPECT_EQ(first.ValueOfKey(key), text)
            << file << ": " << o.value("name", "") << ", key " << key;
    }
    for (const auto& ch : o.value("children", nlohmann::json::array()))
        Walk(ch, first, file, seen);
}

TEST(LocalizedScenes, KeysExistAndFirstColumnMatchesTheLayout) {
    std::ifstream in(kContent + "/text/MultiLanguageData.txt", std::ios::binary);
    ASSERT_TRUE(in) << "no text table";
    std::stringstream ss;
    ss << in.rdbuf();
    Localization::TextReader reader;
    std::string error;
    ASSERT_TRUE(reader.LoadText(ss.str(), error)) << error;
    ASSERT_FALSE(reader.allLanguages.empty());
    for (const auto& l : reader.allLanguages) // every language translates every key
        EXPECT_EQ(l.keyValuePair.size(), reader.allLanguages[0].keyValuePair.size()) << l.name;
    int seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kContent)) {
        const std::string path = e.path().string();
        if (!path.ends_with(".scene.json") && !path.ends_with(".prefab.json")) continue;
        std::ifstream f(path);
        const auto doc = nlohmann::json::parse(f, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << path;
        for (const auto& o : doc.value("objects", nlohmann::json::array()))
            Walk(o, reader.allLanguages[0], path, seen);
    }
    EXPECT_GT(seen, 0) << "no localized text in the scenes";
}

// The key lists show each driver's action under "ACTION_" + its name in capitals; a new action
// without its row would show English in every language.
TEST(LocalizedScenes, EveryDriversActionHasItsCaptionInTheTable) {
    const auto& languages = Table().allLanguages;
    ASSERT_FALSE(languages.empty());
    for (int i = 0; i < InputBindings::kCount; ++i) {
        const auto a = static_cast<DriveAction>(i);
        std::string key = std::string("ACTION_") + InputBindings::Name(a);
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(languages[0].ValueOfKey(key), InputBindings::Label(a)) << key;
        for (const auto& l : languages)
            EXPECT_FALSE(l.ValueOfKey(key).empty()) << key << " in " << l.name;
    }
}

// Every text of every language, at both sizes the fonts bake, in the regular and the bold
// face: the characters the faces lack all fit the fallback part of the glyph atlas (a full
// atlas draws the rest as '?'), as they must when a player visits every screen in one run.
TEST(LocalizedScenes, EveryLanguageFitsTheFontAtlas) {
    auto fallback = engine::Font::SystemFallback();
    if (!fallback) GTEST_SKIP() << "no fallback face (scripts/deps.sh installs one)";
    engine::Log::SetConsoleEnabled(false);
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(face);
        std::string bytes, error;
        ASSERT_TRUE(engine::Paths::ReadFile(kContent + "/fonts/" + face, bytes));
        engine::Font font;
        ASSERT_TRUE(font.Load(bytes, error)) << error;
        ASSERT_TRUE(font.SetFallback(fallback, error)) << error;
        engine::Log::Mark();
        for (const auto& l : Table().allLanguages)
            for (const auto& [key, text] : l.keyValuePair)
                for (float size : {20.0f, 60.0f})
                    font.LineWidth(text, size);
        EXPECT_EQ(engine::Log::CountSinceMark("font atlas is full"), 0)
            << font.fallbackGlyphCount() << " fallback glyphs baked";
    }
    engine::Log::SetConsoleEnabled(true);
}

} // namespace
