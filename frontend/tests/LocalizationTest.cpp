// The text table loader and the language service's lookups: the table's row and cell rules,
// a malformed or missing table, keys the table lacks and stored language numbers it lacks;
// the key lists that code builds in the player's language.
#include "controls/HelpOverlay.h"
#include "controls/InputBindings.h"
#include "controls/KeyBindingsPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ImageObserver.h"
#include "frontend/LanguageHandler.h"
#include "frontend/TextReader.h"
#include "frontend/UITextObserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace engine;
using Localization::TextReader;

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("l10n-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "content" / "text");
        EngineConfig cfg;
        cfg.contentDir = (dir_ / "content").string();
        cfg.dataDir = dir_.string();
        Log::SetConsoleEnabled(false);
        Engine::Init(cfg);
        Prefs::Open(dir_.string());
        Log::Mark();
    }
    void TearDown() override {
        Engine::Shutdown();
        Prefs::Close();
        Log::SetConsoleEnabled(true);
        std::filesystem::remove_all(dir_);
    }
    /// A reader woken on a table file with this content (none written when `text` is null).
    TextReader* Reader(const char* text, const char* name = "MultiLanguageData") {
        if (text) std::ofstream(dir_ / "content" / "text" / (std::string(name) + ".txt")) << text;
        GameObject* go = GameObject::Create("TextReader");
        return go->AddComponent<TextReader>();
    }
    std::filesystem::path dir_;
};

TEST_F(LocalizationTest, RowsCellsAndLanguageNamesFollowTheTableRules) {
    // CR-LF line ends, a duplicate key, a short row and a final line feed.
    TextReader* r = Reader("KEY\t english \tFrench\r\n"
                           "PLAY\tPLAY\tJOUER\r\n"
                           "PLAY\tSTART\tDEMARRER\r\n"
                           "ONLYKEY\tx\r\n"
                           "EMPTY\t\t\r\n");
    ASSERT_EQ(TextReader::Instance.get(), r);
    EXPECT_EQ(TextReader::numberOfLanguages, 2);
    ASSERT_EQ(r->allLanguages.size(), 2u);
    EXPECT_EQ(r->allLanguages[0].name, "ENGLISH");
    EXPECT_EQ(r->allLanguages[1].name, "FRENCH");                // trimmed of its carriage return
    EXPECT_EQ(r->allLanguages[0].ValueOfKey("PLAY"), "PLAY");    // first row wins
    EXPECT_EQ(r->allLanguages[1].ValueOfKey("PLAY"), "JOUER\r"); // last cell keeps the CR
    EXPECT_EQ(r->allLanguages[0].ValueOfKey("EMPTY"), "");
    EXPECT_EQ(r->allLanguages[1].ValueOfKey("EMPTY"), "\r");
    EXPECT_EQ(r->allLanguages[0].ValueOfKey("ONLYKEY"), ""); // short row skipped
    EXPECT_EQ(r->splitTextsIntoLines.size(), 6u);
    EXPECT_EQ(Log::CountSinceMark("1 row(s) with fewer than 3 tab-separated cells"), 1);
}

TEST_F(LocalizationTest, MalformedOrMissingTableLeavesEveryTextEmpty) {
    struct Case {
        const char* table; // null: no file
        const char* logged;
    } cases[] = {
        {nullptr,
         "Text table \"MultiLanguageData\" not found: add content/text/MultiLanguageData.txt"},
        {"", "the first row names no language"},
        {"KEY only, no tabs\nPLAY\n", "the first row names no language"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table ? c.table : "(no file)");
        Log::Mark();
        std::filesystem::remove(dir_ / "content" / "text" / "MultiLanguageData.txt");
        TextReader* r = Reader(c.table);
        EXPECT_EQ(TextReader::numberOfLanguages, 0);
        EXPECT_TRUE(r->allLanguages.empty());
        EXPECT_EQ(Log::CountSinceMark(c.logged), 1);
        // Lookups and observers survive: the text simply becomes empty.
        EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("PLAY"), "");
        Destroy(r->gameObject());
        Engine::Frame(1.0 / 60);
        EXPECT_FALSE(TextReader::Instance);
    }
}

TEST_F(LocalizationTest, MissingKeysAndUnknownLanguagesReadAsEmpty) {
    Reader("KEY\tEnglish\tFrench\nPLAY\tPLAY\tJOUER\n");
    GameObject* go = GameObject::Create("LanguageHandler");
    LanguageHandler* h = go->AddComponent<LanguageHandler>();
    GameObject* label = GameObject::Create("Label");
    auto* text = label->AddComponent<Text>();
    text->text = "old";
    auto* o = label->AddComponent<UITextObserver>();
    o->key = "NO_SUCH_KEY";
    h->SetLanguageIndex(1);
    EXPECT_EQ(text->text, "");
    o->key = "PLAY";
    h->SetLanguageIndex(std::string("french"));
    EXPECT_EQ(text->text, "JOUER");
    // A name without a column keeps the language; a stored number beyond the table reads empty.
    h->SetLanguageIndex(std::string("Klingon"));
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 1);
    EXPECT_EQ(text->text, "JOUER");
    for (int stored : {2, -1}) {
        h->SetLanguageIndex(stored);
        EXPECT_EQ(text->text, "") << stored;
    }
}

TEST_F(LocalizationTest, PictureFollowsTheLanguageAndStaysWithoutOne) {
    Reader("KEY\tEnglish\tFrench\tGerman\n");
    LanguageHandler* h = GameObject::Create("LanguageHandler")->AddComponent<LanguageHandler>();
    GameObject* go = GameObject::Create("Flag");
    auto* img = go->AddComponent<Image>();
    img->sprite = "ui/start.png";
    auto* o = go->AddComponent<ImageObserver>();
    o->sourceSprites = {"ui/en.png", "ui/fr.png"};
    struct Case {
        int language;
        const char* shown;
    } cases[] = {{1, "ui/fr.png"}, {0, "ui/en.png"}, {2, "ui/en.png"}, {-1, "ui/en.png"}};
    for (const Case& c : cases) {
        h->SetLanguageIndex(c.language);
        EXPECT_EQ(img->sprite, c.shown) << c.language;
    }
}

} // namespace

// The key lists are built by code, not laid out in a scene: they take their words from the
// table through engine::GameTexts, and fall back to English for a key the table lacks.
TEST_F(LocalizationTest, KeyListsBuiltByCodeFollowTheLanguage) {
    Reader("KEY\tEnglish\tFrench\n"
           "KEYS_TITLE\tKeys\tTouches\n"
           "ACTION_BRAKE\tBrake (hold)\tFreiner (maintenir)\n"
           "ACTION_HORN\tHorn (hold)\tKlaxon (maintenir)\n"
           "SETTINGS_CONTROLS\tCONTROLS\tCOMMANDES\n"
           "KEYS_PRESS_FOR\tPress the key for \"{}\" (click again to keep it).\tAppuyez sur la "
           "touche pour « {} » (cliquez à nouveau pour la garder).\n"
           "KEYS_TAKEN\t{} already does \"{}\"; choose another key or change that one first\t{} "
           "sert déjà à « {} » ; choisissez une autre touche ou changez d'abord celle-là\n");
    LanguageHandler::setCurrentLanguageIndex(1);
    InputBindings::ResetDefaults();
    auto text = [](GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Text>()->text : std::string("(missing)");
    };

    // The level's F1 list.
    GameObject* level = GameObject::Create("GameManager");
    auto* help = level->AddComponent<HelpOverlay>();
    GameObject* list = help->panel.live();
    ASSERT_TRUE(list);
    EXPECT_EQ(text(list, "Title"), "Touches");
    const std::string actions = text(list, "Actions");
    EXPECT_NE(actions.find("Freiner (maintenir)\n"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("Brake (hold)"), std::string::npos) << actions;
    EXPECT_NE(actions.find("Next camera view\n"), std::string::npos)
        << "a caption the table lacks stays English, never empty";

    // The settings' key list, its status lines, and a refused key naming the other action.
    GameObject* keys = GameObject::Create("KeysPanel");
    keys->SetActive(false);
    auto* panel = keys->AddComponent<KeyBindingsPanel>();
    keys->SetActive(true);
    EXPECT_EQ(text(keys, "Title"), "COMMANDES");
    EXPECT_EQ(text(keys, "Brake"), "Freiner (maintenir)");
    EXPECT_EQ(text(keys, "Camera"), "Next camera view");
    panel->Listen(static_cast<int>(DriveAction::Brake));
    EXPECT_EQ(text(keys, "Status"),
              "Appuyez sur la touche pour « Freiner (maintenir) » (cliquez à nouveau pour la "
              "garder).");
    EXPECT_FALSE(panel->Assign(KeyCode::H));
    EXPECT_EQ(text(keys, "Status"), "H sert déjà à « Klaxon (maintenir) » ; choisissez une autre "
                                    "touche ou changez d'abord celle-là");

    // Chosen again in English in the settings, the list shows English when it opens next.
    LanguageHandler::setCurrentLanguageIndex(0);
    keys->SetActive(false);
    keys->SetActive(true);
    EXPECT_EQ(text(keys, "Title"), "CONTROLS");
    EXPECT_EQ(text(keys, "Brake"), "Brake (hold)");
}
