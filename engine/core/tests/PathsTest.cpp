// Paths named by content and data stay inside their folder.
#include "CoreTestTypes.h"

#include "engine/core/Asset.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

using engine::Paths;

// An accepted path must come back as the folder, a slash and the path unchanged. A refused one
// must give a reason, leave the output alone and make ContentFile return an empty string.
TEST(Paths, OnlyPlainRelativePathsAreJoinedToTheirFolder) {
    struct Case {
        std::string rel;
        const char* why; // part of the reason; null when accepted
    };
    // The explicit length 19 counts the 14 characters of prefabs/a.json, the NUL and the 4 of
    // ../x. Without it the string would end at the NUL and the case would test only
    // prefabs/a.json. Note that levels/.. is refused even though it resolves to the folder itself.
    const Case cases[] = {
        {"prefabs/Train.prefab.json", nullptr},
        {"sounds/horn", nullptr},
        {"a/..b/c..", nullptr}, // dots inside names are names
        {"../../x", "climbs out of its folder"},
        {"levels/../../x", "climbs out of its folder"},
        {"levels/..", "climbs out of its folder"},
        {"/etc/passwd", "is absolute"},
        {"levels\\..\\x", "contains a backslash"},
        {std::string("prefabs/a.json\0../x", 19), "contains a NUL character"},
        {"", "an empty path"},
    };
    for (const Case& c : cases) {
        std::string why, out = "untouched";
        const bool ok = Paths::Confined("/data", c.rel, out, why);
        EXPECT_EQ(ok, c.why == nullptr) << c.rel;
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.rel << " -> " << why;
            EXPECT_EQ(out, "untouched");
            EXPECT_EQ(Paths::ContentFile(c.rel), "");
        } else {
            EXPECT_EQ(out, "/data/" + c.rel);
        }
    }
}

// The same refusals seen through the loaders: the message has to lead the content author to the
// object, component and field.
TEST(Paths, ContentNamingFilesOutsideTheContentFolderFailsNamingTheField) {
    coretest::ResetEngine();
    struct Case {
        const char* text;
        const char* expected;
    };
    // In the raw strings JSON turns each double backslash into one, so the text and the expected
    // message both mean ..\..\x.
    const Case cases[] = {
        {R"({"objects": [{"prefab": "../../etc/passwd", "name": "P"}]})",
         "t.json: object 'P': field 'prefab': '../../etc/passwd' climbs out of its folder"},
        {R"({"objects": [{"prefab": "/etc/passwd"}]})",
         "field 'prefab': '/etc/passwd' is absolute"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "..\\..\\x"}}]}]})",
         "object 'A': component 'MeshRenderer': field 'mesh': asset '..\\..\\x' contains a "
         "backslash"},
    };
    for (const Case& c : cases) {
        engine::Scene scratch;
        std::string error;
        EXPECT_FALSE(engine::SceneLoader::LoadTextInto(scratch, c.text, "t.json", error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // Going up and back into a content folder is still refused. InstantiatePrefab has no error
    // output, so null is the only sign checked here.
    EXPECT_EQ(engine::SceneLoader::InstantiatePrefab("../content/prefabs/Train.prefab.json"),
              nullptr);
    std::string error;
    engine::Scene scratch;
    EXPECT_FALSE(
        engine::SceneLoader::LoadInto(scratch, "../content/scenes/Menu.scene.json", error));
    EXPECT_NE(error.find("climbs out of its folder"), std::string::npos) << error;
}
