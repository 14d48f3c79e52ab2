// The JSON nesting limit: where it trips, what the message names, and what does not count.
#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using engine::JsonReader;

namespace {

std::string Nested(int depth, const std::string& key) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "{\"" + key + "\": ";
    s += "1";
    for (int i = 0; i < depth; ++i)
        s += "}";
    return s;
}

} // namespace

TEST(JsonReader, DepthUpToTheLimitParsesOneBeyondFailsNamingLineFieldAndLimit) {
    nlohmann::json doc;
    std::string error;
    EXPECT_TRUE(
        JsonReader::Parse(Nested(JsonReader::kDepthLimit, "children"), "a.json", doc, error))
        << error;
    EXPECT_EQ(doc["children"]["children"].size(), 1u);

    const std::string deep =
        "{\n\"objects\":\n" + Nested(JsonReader::kDepthLimit, "children") + "}";
    EXPECT_FALSE(JsonReader::Parse(deep, "scenes/a.scene.json", doc, error));
    EXPECT_TRUE(doc.is_null());
    EXPECT_EQ(error, "scenes/a.scene.json: line 3: field 'children' nests deeper than 64 levels of "
                     "arrays and objects (the limit for JSON read by the game); flatten it");
}

TEST(JsonReader, OnlyStructureCountsAndTheNearestKeyIsNamed) {
    struct Case {
        std::string text;
        bool ok;
        std::string part; // of the message
    };
    const std::string brackets(500, '[');
    const Case cases[] = {
        // Brackets inside strings, escaped quotes included, are text.
        {"{\"a\": \"" + brackets + "\\\"" + brackets + "\"}", true, ""},
        {"{\"k\\\"ey\": \"x\", \"s\": [" + std::string(70, '[') + std::string(71, ']') + "}", false,
         "field 's' nests deeper than 64"},
        // A value after a string that is not a key keeps the enclosing key.
        {"{\"set\": [\"x\", " + std::string(70, '[') + std::string(71, ']') + "}", false,
         "field 'set'"},
        {std::string(200000, '['), false, "line 1: the document nests deeper than 64"},
        // Closing brackets never drive the count below zero.
        {std::string(100, ']') + std::string(60, '['), true, ""},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(JsonReader::CheckDepth(c.text, JsonReader::kDepthLimit, why), c.ok)
            << c.text.substr(0, 80);
        if (!c.ok) EXPECT_NE(why.find(c.part), std::string::npos) << why;
    }
}

TEST(JsonReader, TextThatIsNotJsonFailsWithTheFileName) {
    nlohmann::json doc = 5;
    std::string error;
    for (const char* bad : {"{\"a\": ", "", "{\"a\": 1e400}", "[1,]"}) {
        EXPECT_FALSE(JsonReader::Parse(bad, "levels/x.json", doc, error)) << bad;
        EXPECT_EQ(error, "levels/x.json: not valid JSON (check brackets, commas and quotes)");
        EXPECT_TRUE(doc.is_null());
    }
}
