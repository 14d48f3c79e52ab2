// Sources behave the same on the silent loopback mixer and on the software model: play
// positions follow real time and pitch, non-looping clips end, pause holds, deactivation stops.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/internal/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace engine;

namespace {

// One simulated frame at 60 Hz. Passing it to Engine::Frame makes the timing independent of how
// fast the test machine runs.
constexpr double kDt = 1.0 / 60.0;

// A sine at about half of full scale. The sample count is truncated, so 0.25 s gives 5512 samples.
Ref<AudioClip> Tone(const char* name, float seconds, float hz = 440.0f) {
    const int rate = 22050;
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(16000.0 * std::sin(2.0 * M_PI * hz * double(i) / rate));
    return Ref<AudioClip>(AudioClip::Create(name, std::move(s), rate));
}

void RunSeconds(double seconds) {
    // Rounded, because the division can land just under a whole number and truncation would then
    // lose a frame: 0.45 s is 27 frames.
    const int n = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < n; ++i)
        Engine::Frame(kDt);
}

// The clip is assigned after the component is added, so tests start playback themselves. A null
// clip is allowed, for sources that play one-shots alone.
AudioSource* MakeSource(const Ref<AudioClip>& clip, const char* name = "Speaker") {
    GameObject* go = GameObject::Create(name);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
}

// Runs each TEST_P on a fresh engine, once per output listed in the instantiation below.
class AudioSourceTest : public ::testing::TestWithParam<AudioOutput> {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        static const enginetest::TempFolder data("audio-tests");
        cfg.dataDir = data.str();
        Engine::Init(cfg);
        ASSERT_TRUE(AudioSystem::UseOutput(GetParam()));
        // Opens the output and checks that it is the one asked for, since opening may settle for
        // another instead of failing.
        ASSERT_EQ(AudioSystem::output(), GetParam());
        // Volume and time scale are global and some tests set them to 0, so both are put back
        // before each test.
        AudioListener::volume = 1.0f;
        Time::setTimeScale(1.0f);
    }
    void TearDown() override { Engine::Shutdown(); }
};

} // namespace

TEST_P(AudioSourceTest, NonLoopingClipEndsOnTimeAndPitchScalesIt) {
    struct Case {
        float pitch;
        double stillPlayingAt, stoppedBy;
    };
    // The half-second clip lasts 0.5 / pitch seconds: 0.5, 0.25 and 1.0. Each pair of times
    // brackets that end by 0.05 s.
    const Case cases[] = {{1.0f, 0.45, 0.55}, {2.0f, 0.2, 0.3}, {0.5f, 0.95, 1.05}};
    auto clip = Tone("half-second", 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource(clip);
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        RunSeconds(c.stillPlayingAt);
        EXPECT_TRUE(s->isPlaying());
        // The play position counts clip seconds, not elapsed ones: 0.2 s at pitch 2 reads about
        // 0.4.
        EXPECT_NEAR(s->time(), c.stillPlayingAt * c.pitch, 0.03);
        RunSeconds(c.stoppedBy - c.stillPlayingAt);
        EXPECT_FALSE(s->isPlaying());
        Destroy(s->gameObject());
        // Lets the destruction take effect before the next case makes its source.
        Engine::Frame(kDt);
    }
}

TEST_P(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
    AudioSource* s = MakeSource(Tone("loop", 0.25f));
    s->loop = true;
    s->Play();
    // Four full passes and 0.1 s of a fifth, so a position that failed to wrap would read 1.1.
    RunSeconds(1.1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.25f);
    // Turning looping off lets the current pass finish.
    s->loop = false;
    // Longer than one whole pass, so the clip must end wherever in the loop it was.
    RunSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, PauseHoldsPositionAndTimeScaleDoesNot) {
    AudioSource* s = MakeSource(Tone("one-second", 1.0f));
    s->Play();
    RunSeconds(0.2);
    s->Pause();
    const float held = s->time();
    EXPECT_FALSE(s->isPlaying());
    RunSeconds(0.5);
    // Much tighter than one frame (0.0167 s), so even a single step taken while paused would show.
    EXPECT_NEAR(s->time(), held, 1e-4);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Sound runs on real time: a paused game (time scale 0) does not hold it.
    Time::setTimeScale(0.0f);
    RunSeconds(0.3);
    EXPECT_NEAR(s->time(), held + 0.3f, 0.03);
    // Play restarts from the beginning.
    s->Play();
    EXPECT_LT(s->time(), 0.01f);
}

TEST_P(AudioSourceTest, DeactivationStopsAndPlayOnAwakeRestartsAtEnable) {
    auto clip = Tone("one-second", 1.0f);
    GameObject* go = GameObject::Create("Radio");
    // Deactivated before the source is added, so enabling happens later, when the clip is already
    // set.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    // Inactive: Play is refused.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying()); // playOnAwake
    RunSeconds(0.3);
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->playOnAwake = false;
    go->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
    // Toggles the component while its object stays active; playOnAwake must answer to this route
    // as well.
    s->setEnabled(false);
    s->playOnAwake = true;
    s->setEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.01f);
}

TEST_P(AudioSourceTest, OneShotsOverlapWithoutTouchingTheClip) {
    auto music = Tone("music", 2.0f);
    auto blip = Tone("blip", 0.2f, 880.0f);
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(blip, 0.5f);
    // isPlaying counts one-shots too, even with no clip assigned.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->clip);
    RunSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());

    s->clip = music;
    s->Play();
    // Asks for two more than the limit, to show that running out of one-shot slots does not
    // disturb the music.
    for (int i = 0; i < AudioSource::kMaxOneShots + 2; ++i)
        s->PlayOneShot(blip, 1.0f);
    // The 0.2 s blips are over by now, so what still plays, and the time read below, belong to the
    // music.
    RunSeconds(0.3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 0.03);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, ClipAtPointRemovesItsObjectWhenDone) {
    AudioSource::PlayClipAtPoint(Tone("alert", 0.3f), Vector3{2, 0, 5}, 0.8f);
    Engine::Frame(kDt);
    GameObject* go = GameObject::Find("One shot audio");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->position(), (Vector3{2, 0, 5}));
    // The Ref turns false once its object is destroyed, whereas the raw pointer could not be
    // tested after that.
    Ref<GameObject> ref(go);
    // Timed on real time, so a paused game still cleans up.
    Time::setTimeScale(0.0f);
    // The clip lasts 0.3 s; the rest leaves frames for the object to be removed.
    RunSeconds(0.4);
    EXPECT_FALSE(ref);
}

TEST_P(AudioSourceTest, ScriptsReachStateThroughTheRegistry) {
    AudioSource* s = MakeSource(Tone("reg", 1.0f));
    const TypeInfo* t = TypeRegistry::Find("AudioSource");
    ASSERT_NE(t, nullptr);
    const MethodInfo* play = t->FindMethod("Play");
    ASSERT_NE(play, nullptr);
    // Goes through the type information as a script would, with no direct call to the method.
    play->invoke(s, {});
    EXPECT_EQ(t->FindField("isPlaying")->get(s), Value(true));
    ASSERT_TRUE(t->FindField("volume")->set(s, Value(0.25f)));
    EXPECT_EQ(s->volume, 0.25f);
    ASSERT_TRUE(t->FindField("time")->set(s, Value(0.5f)));
    double at = 0;
    ASSERT_TRUE(t->FindField("time")->get(s).asNumber(at));
    EXPECT_NEAR(at, 0.5, 0.01);
    EXPECT_FALSE(t->FindField("isPlaying")->set(s, Value(false))); // read-only
    const TypeInfo* l = TypeRegistry::Find("AudioListener");
    ASSERT_NE(l, nullptr);
    // The listener's volume is static, so the registry needs no instance to set it.
    ASSERT_TRUE(l->FindField("volume")->set(nullptr, Value(0.0f)));
    EXPECT_EQ(AudioListener::volume, 0.0f);
}

TEST_P(AudioSourceTest, DestroyingPlayingSourcesGivesBackTheirVoices) {
    // The sources must bring the count back to where it began. Without a mixer no voices are held,
    // so the comparison then holds trivially.
    const int before = AudioDevice::liveSources();
    auto clip = Tone("many", 1.0f);
    for (int i = 0; i < 20; ++i)
        MakeSource(clip)->Play();
    Engine::Frame(kDt);
    for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects())
        Destroy(g);
    // The voices are given back when the objects go, which takes until this frame ends.
    Engine::Frame(kDt);
    EXPECT_EQ(AudioDevice::liveSources(), before);
}

// Device is left out because it plays in wall-clock time on its own thread. The output's name
// becomes the test suffix.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest,
                         ::testing::Values(AudioOutput::Loopback, AudioOutput::Software),
                         [](const auto& info) { return AudioDevice::OutputName(info.param); });

// What the mixer renders: volume, mute, the global volume and the listener-relative pan.
class AudioMixTest : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Peaks are measured on the loopback output alone, so these tests cannot run on the
        // software model.
        ASSERT_TRUE(AudioSystem::UseOutput(AudioOutput::Loopback));
        ASSERT_EQ(AudioSystem::output(), AudioOutput::Loopback);
        AudioListener::volume = 1.0f;
    }
    void TearDown() override {
        AudioListener::volume = 1.0f;
        EngineFixture::TearDown();
    }
    // The louder channel, so that level checks do not depend on the pan.
    static float Peak() { return std::max(AudioDevice::lastPeak(0), AudioDevice::lastPeak(1)); }
};

TEST_F(AudioMixTest, VolumeMuteAndGlobalVolumeReachTheMix) {
    AudioSource* s = MakeSource(Tone("hum", 2.0f));
    s->loop = true;
    s->Play();
    RunSeconds(0.1);
    // The peak covers the last frame alone. At 440 Hz a frame holds about seven periods, enough to
    // reach the tone's full height. Later levels are compared with this one as ratios.
    const float full = Peak();
    EXPECT_GT(full, 0.1f);
    s->volume = 0.25f;
    RunSeconds(0.1);
    EXPECT_NEAR(Peak() / full, 0.25f, 0.05f);
    s->mute = true;
    RunSeconds(0.1);
    EXPECT_LT(Peak(), 0.001f); // silence, give or take dither
    s->mute = false;
    AudioListener::volume = 0.0f;
    RunSeconds(0.1);
    EXPECT_LT(Peak(), 0.001f); // silence, give or take dither
    AudioListener::volume = 1.0f;
    RunSeconds(0.1);
    // The source volume is still 0.25, so this expects about a quarter of the first peak and uses
    // a lower bound.
    EXPECT_GT(Peak(), 0.05f);
}

TEST_F(AudioMixTest, PositionalSourcesPanAndFadeRelativeToTheListener) {
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(Tone("hum", 2.0f));
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->transform()->setPosition({5, 0, 0}); // to the listener's right
    s->Play();
    RunSeconds(0.1);
    EXPECT_GT(AudioDevice::lastPeak(1), AudioDevice::lastPeak(0) * 1.5f);
    const float near = Peak();
    // Turning the listener round puts the source on its left.
    ear->transform()->setEulerAngles({0, 180, 0});
    RunSeconds(0.1);
    EXPECT_GT(AudioDevice::lastPeak(0), AudioDevice::lastPeak(1) * 1.5f);
    s->transform()->setPosition({50, 0, 0});
    RunSeconds(0.1);
    // Ten times the distance means a tenth of the gain while both distances lie inside the
    // attenuation range; 0.3 leaves room.
    EXPECT_LT(Peak(), near * 0.3f);
    // A 2D source ignores positions altogether.
    s->spatialBlend = 0.0f;
    RunSeconds(0.1);
    // The source is still 50 units off to one side, so equal channels show that the position no
    // longer counts.
    EXPECT_NEAR(AudioDevice::lastPeak(0), AudioDevice::lastPeak(1), 0.02f);
}

// On a sound device the mixer renders on the device's own thread (SDL's silent "dummy" driver
// here) while the main thread starts, moves and retunes sources: a short clip plays out in
// wall-clock time and gives its voice back.
TEST(AudioDeviceOutput, SourcesPlayOutWhileTheDevicesThreadMixes) {
    // Set before the engine starts, because SDL reads the variable when its audio opens.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineConfig cfg;
    static const enginetest::TempFolder data("audio-device-tests");
    cfg.dataDir = data.str();
    Engine::Init(cfg);
    // Both checks are needed: the switch can succeed and the opening still fall back to another
    // output.
    if (!AudioSystem::UseOutput(AudioOutput::Device) ||
        AudioSystem::output() != AudioOutput::Device) {
        // GTEST_SKIP returns from the test, so the engine has to be shut down first.
        Engine::Shutdown();
        GTEST_SKIP() << "no SDL audio driver here";
    }
    AudioSource* s = MakeSource(Tone("blip", 0.2f));
    s->spatialBlend = 1.0f;
    s->Play();
    ASSERT_TRUE(s->isPlaying());
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    // The time limit turns a voice that never ends into a failure instead of a hang.
    while (s->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        s->pitch = 1.0f + 0.01f * float(frames % 5);
        s->transform()->setPosition({float(frames % 7), 0, 2});
        Engine::Frame(kDt);
        // Real time has to pass here: the device's thread moves the play position, and the
        // simulated frame time does not.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++frames;
    }
    EXPECT_FALSE(s->isPlaying()) << "a 0.2 s clip still playing after 5 s of wall-clock time";
    Destroy(s->gameObject());
    Engine::Frame(kDt);
    // The single source is gone, so any voice still held has leaked.
    EXPECT_EQ(AudioDevice::liveSources(), 0);
    Engine::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
}
