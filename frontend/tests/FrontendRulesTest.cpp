// Number rules of the front end that are easiest to pin down as tables (the star-scaled coin
// reward of the level-complete screen, the objectives popup's time format) and the timing of
// the screen-text shadow.
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/ScreenText.h"
#include "frontend/LevelComplete.h"
#include "frontend/ObjectivePopUp.h"
#include "frontend/ScreenTextShadow.h"

#include <gtest/gtest.h>

TEST(LevelCompleteReward, ScalesByStarsInSinglePrecisionTruncated) {
    struct Case {
        int reward, stars, paid;
    } cases[] = {
        {1000, 3, 1000}, {1000, 2, 750}, {1000, 1, 500},  {1000, 0, 333}, {100, 0, 33},
        {999, 2, 749},   {1, 1, 0},      {3000, 0, 1000}, {0, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelComplete::ScaleReward(c.reward, c.stars), c.paid)
            << c.reward << " coins, " << c.stars << " stars";
}

TEST(ObjectivePopUpTime, MinutesWithOneDigitAtLeastSecondsWithTwo) {
    struct Case {
        int seconds;
        const char* shown;
    } cases[] = {{185, "3:05"}, {60, "1:00"}, {45, "0:45"}, {0, "0:00"}, {720, "12:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ObjectivePopUp::FormatTime(c.seconds), c.shown);
}

// The drop shadow of a screen text draws the words its source draws in the same frame: a
// shadow a frame behind showed the previous second under a changed countdown.
class ScreenTextShadowTest : public enginetest::EngineFixture {};

TEST_F(ScreenTextShadowTest, ShadowDrawsTheSourcesTextOfTheSameFrame) {
    using namespace engine;
    auto* source = GameObject::Create("Countdown")->AddComponent<ScreenText>();
    source->text = "10:00";
    source->fontSize = 18;
    GameObject* shadowObject = GameObject::Create("Shadow");
    shadowObject->AddComponent<ScreenText>();
    shadowObject->AddComponent<ScreenTextShadow>()->source = Ref<ScreenText>(source);
    Frame(2);
    auto drawn = [](std::string_view text) {
        int n = 0;
        for (const GUIDrawCommand& c : GUI::Commands())
            if (c.kind == GUIDrawCommand::Kind::Text && c.text == text) ++n;
        return n;
    };
    for (const char* text : {"9:59", "9:58", "0:00"}) {
        source->text = text;
        Frame();
        EXPECT_EQ(drawn(text), 2) << text << ": the source and its shadow";
    }
    source->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(drawn("0:00"), 0) << "a hidden source leaves no shadow";
}
