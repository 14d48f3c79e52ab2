// The sound manager across scene loads, the shared effect source, the mute switch and the
// frame-rate probe.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "world/AvgFps.h"
#include "world/BGSoundManager.h"
#include "world/Mute.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

void RunFor(double seconds, double dt = 1.0 / 60.0) {
    const int n = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i)
        Engine::Frame(dt);
}

void Load(const char* scene) {
    SceneManager::LoadScene(scene);
    Engine::Frame(1.0 / 60.0); // loads at its end
    Engine::Frame(1.0 / 60.0); // starts the new objects
    ASSERT_EQ(SceneManager::GetActiveScene()->name, scene) << SceneManager::lastError();
}

class World : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::SetBuildList({{"Startup", "scenes/Startup.scene.json"},
                                    {"BaseScene", "scenes/BaseScene.scene.json"},
                                    {"WorldSoundA", "scenes/test/WorldSoundA.scene.json"},
                                    {"WorldSoundB", "scenes/test/WorldSoundB.scene.json"}});
        AvgFps::maxFps = 0;
        Mute::mute = false;
        AudioListener::volume = 1;
        Time::setTimeScale(1);
    }
};

} // namespace

TEST_F(World, SecondSoundManagerRemovesItselfAndTheMusicRunsOn) {
    Load("WorldSoundA");
    ASSERT_TRUE(BGSoundManager::instance);
    BGSoundManager* first = BGSoundManager::instance.get();
    ASSERT_EQ(first->Sources.size(), 2u);
    AudioSource* music = first->Sources[0].get();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip->name, "sounds/menu_music");
    RunFor(1.0);
    const float before = music->time();

    Load("WorldSoundB"); // brings its own manager, playing other music
    RunFor(0.5);
    EXPECT_EQ(BGSoundManager::instance.get(), first);
    EXPECT_EQ(FindObjectsOfType<BGSoundManager>(true).size(), 1u);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip->name, "sounds/menu_music");
    // No restart: the play position kept counting through the load.
    EXPECT_NEAR(music->time(), before + 0.5f + 2.0f / 60.0f, 0.05f);
}

TEST_F(World, EffectsShareOneSourceAndLeaveTheMusicAlone) {
    Load("WorldSoundA");
    BGSoundManager* m = BGSoundManager::instance.get();
    AudioSource* music = m->Sources[0].get();
    AudioSource* fx = m->Sources[1].get();
    m->PlaySound(1); // brake
    RunFor(0.2);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->clip->name, "sounds/brake_squeal");
    // The horn cuts the brake sound off and starts from its own beginning.
    m->PlaySound(0);
    EXPECT_EQ(fx->clip->name, "sounds/horn");
    EXPECT_LT(fx->time(), 0.01f);
    RunFor(0.1);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    // Effects are one-shots: the crash ends by itself.
    m->PlaySound(2);
    RunFor(fx->clip->length() + 0.1);
    EXPECT_FALSE(fx->isPlaying());

    // A bad effect number stops the effect and says what the content must provide.
    m->PlaySound(0);
    Log::Mark();
    m->PlaySound(7);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(Log::CountSinceMark("PlaySound(7): SoundClips has 3 clips"), 1);
}

TEST_F(World, ChangeMusicLeavesTheSourceStoppedWithTheNewClip) {
    Load("WorldSoundA");
    BGSoundManager* m = BGSoundManager::instance.get();
    AudioSource* music = m->Sources[0].get();
    m->ChangeBGMusic(static_cast<int>(BGSound::inGame), false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->clip->name, "sounds/ingame_music");
    EXPECT_FALSE(music->loop);
    Log::Mark();
    m->ChangeBGMusic(2, true);
    EXPECT_EQ(Log::CountSinceMark("ChangeBGMusic(2): BGClip has 2 clips"), 1);
}

TEST_F(World, ManagerWithoutSourcesReportsTheContentFault) {
    GameObject* go = GameObject::Create("BareManager");
    Log::Mark();
    auto* m = go->AddComponent<BGSoundManager>();
    Engine::Frame(1.0 / 60.0);
    EXPECT_EQ(BGSoundManager::instance.get(), m);
    m->PlaySound(0);
    EXPECT_EQ(Log::CountSinceMark("has no audio source 0 for the music"), 1);
    EXPECT_EQ(Log::CountSinceMark("has no audio source 1 for the effects"), 1);
}

TEST_F(World, MuteTogglesTheGlobalVolumeForTheRunWithoutStoringIt) {
    Load("WorldSoundA");
    GameObject* sw = GameObject::Find("SoundSwitch");
    ASSERT_NE(sw, nullptr);
    Mute* mute = sw->GetComponent<Mute>();
    Animator* anim = sw->GetComponent<Animator>();
    ASSERT_TRUE(mute && anim);
    ASSERT_EQ(mute->Switch.get(), anim);

    mute->taggleMute();
    EXPECT_TRUE(Mute::mute);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_TRUE(anim->GetBool("mute"));
    for (const char* key : {"mute", "Mute", "taggleMute"})
        EXPECT_FALSE(Prefs::HasKey(key));

    // After a scene load the volume stays off and the new switch shows it off too.
    Load("WorldSoundB");
    Animator* fresh = GameObject::Find("SoundSwitch")->GetComponent<Animator>();
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_TRUE(fresh->GetBool("mute"));
    GameObject::Find("SoundSwitch")->GetComponent<Mute>()->taggleMute();
    EXPECT_FALSE(Mute::mute);
    EXPECT_EQ(AudioListener::volume, 1.0f);
}

namespace {
AvgFps* MakeProbe(Text** textOut) {
    GameObject* go = GameObject::Create("Fps");
    *textOut = go->AddComponent<Text>();
    return go->AddComponent<AvgFps>();
}
} // namespace

TEST_F(World, ProbeRaisesMaxFpsOnlyAfterItsWarmUp) {
    Time::setTargetFrameRate(-1);
    Text* text = nullptr;
    AvgFps* probe = MakeProbe(&text);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    RunFor(1.9);
    EXPECT_FALSE(probe->start);
    EXPECT_EQ(AvgFps::maxFps, 0.0f);
    // Warm-up windows still colour the text and show the best value so far.
    EXPECT_EQ(text->text, "0.00 FPS");
    EXPECT_EQ(text->color, Color::green());
    RunFor(0.7);
    EXPECT_TRUE(probe->start);
    EXPECT_NEAR(AvgFps::maxFps, 60.0f, 0.5f);
    RunFor(0.5);
    EXPECT_EQ(text->text, "60.00 FPS");
}

TEST_F(World, ProbeShowsTheBestAverageAndColoursTheCurrentOne) {
    struct Phase {
        double fps, seconds, timeScale;
        float maxFps;
        bool yellow;
    };
    // In order: a fast start, a slow stretch (window held open, text yellow, best kept), slow
    // motion (the real rate still counts), and a pause (no scaled time: nothing changes).
    const Phase phases[] = {
        {50, 3.0, 1.0f, 50, false},
        {12, 3.0, 1.0f, 50, true},
        {60, 3.0, 0.2f, 60, false},
        {60, 1.0, 0.0f, 60, false},
    };
    Text* text = nullptr;
    MakeProbe(&text);
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.fps);
        Time::setTimeScale(p.timeScale);
        RunFor(p.seconds, 1.0 / p.fps);
        EXPECT_NEAR(AvgFps::maxFps, p.maxFps, 0.5f);
        EXPECT_FALSE(std::isnan(AvgFps::maxFps));
        EXPECT_EQ(text->color, p.yellow ? Color::yellow() : Color::green());
    }
}

TEST_F(World, ProbeWithoutScreenTextDisablesItself) {
    Log::Mark();
    Load("WorldSoundB");
    AvgFps* probe = GameObject::Find("FpsNoText")->GetComponent<AvgFps>();
    RunFor(3.0);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(AvgFps::maxFps, 0.0f);
    EXPECT_EQ(Log::CountSinceMark("needs a screen text"), 1);
}
