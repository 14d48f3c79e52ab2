// Every localized text of the shipped scenes: its key is in the table, and the first column's
// text is the text the scene was laid out with, so the first language looks exactly as drawn.
#include "frontend/TextReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kContent = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";

void Walk(const nlohmann::json& o, const Localization::Language& first, const std::string& file,
          int& seen) {
    std::string key, text;
    bool observed = false;
    for (const auto& c : o.value("components", nlohmann::json::array())) {
        const auto fields = c.value("fields", nlohmann::json::object());
        if (c.value("type", "") == "UITextObserver") {
            observed = true;
            key = fields.value("key", "");
        } else if (c.value("type", "") == "Text") {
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
        if (!path.ends_with(".scene.json")) continue;
        std::ifstream f(path);
        const auto doc = nlohmann::json::parse(f, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << path;
        for (const auto& o : doc.value("objects", nlohmann::json::array()))
            Walk(o, reader.allLanguages[0], path, seen);
    }
    EXPECT_GT(seen, 0) << "no localized text in the scenes";
}

} // namespace
