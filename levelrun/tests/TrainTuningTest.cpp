// The six trains as the player feels them, on a level straight: full throttle takes 20 to
// 40 s from rest to the top speed, the brake stops the train from its top speed in 5 to 15 s,
// and a closed throttle slows it gently. Game time is simulated (fixed 1/60 s frames), so the
// figures do not depend on the machine. They are printed for docs/physics.md.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/physics/RailTrain.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "levelrun/DriverCue.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {
struct Figures {
    float maxSpeed = 0, toTop = -1, afterCoast = 0, toStop = -1;
};

constexpr double kFrame = 1.0 / 60;

// Starts the engine with `train` standing on the level straight, its opening over and the
// doors closed, and returns the level controller (null when the level did not build). The
// caller shuts the engine down.
TrainController* StartOnStraight(int train) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
    static const enginetest::TempFolder data("levelrun-tuning");
    cfg.dataDir = data.str();
    engine::Engine::Init(cfg);
    engine::SceneManager::SetBuildList({{"Level1", "levels/test/Straight.route.json"}});
    engine::Prefs::SetInt("SelTrain", train);
    engine::SceneManager::LoadScene("Level1");
    engine::Engine::Frame(kFrame);
    TrainController* c = TrainController::instance.live();
    if (!c || !c->Scon || !c->AccelSlider) return nullptr;
    engine::Engine::Frame(kFrame); // the train's components start: the level opening
    c->FinishAction();             // ends with the doors closed: the train is free to move
    return c;
}

Figures Measure(int train) {
    Figures f;
    TrainController* c = StartOnStraight(train);
    if (!c) return f;
    TrainSelfControll* s = c->Scon.get();
    f.maxSpeed = s->MaxSpeed;
    auto runUntil = [&](auto done, double limit) {
        double t = 0;
        while (!done() && t < limit) {
            engine::Engine::Frame(kFrame);
            t += kFrame;
        }
        return done() ? static_cast<float>(t) : -1.0f;
    };
    c->AccelSlider->SetValue(1);
    f.toTop = runUntil([&] { return s->CurSpeed >= s->MaxSpeed - 0.5f; }, 120);
    c->AccelSlider->SetValue(0);
    runUntil([] { return false; }, 10);
    f.afterCoast = s->CurSpeed;
    c->AccelSlider->SetValue(1);
    runUntil([&] { return s->CurSpeed >= s->MaxSpeed - 0.5f; }, 120);
    c->HaltBreak();
    f.toStop = runUntil([&] { return s->CurSpeed < 1.0f; }, 60);
    engine::Engine::Shutdown();
    return f;
}
} // namespace

TEST(TrainTuning, EveryTrainAcceleratesBrakesAndCoastsLikeATrain) {
    float lastTop = 0;
    for (int train = 1; train <= 6; ++train) {
        const Figures f = Measure(train);
        std::printf("train %d: MaxSpeed %.0f, rest to top %.1f s, after 10 s coasting %.1f, "
                    "brake to rest %.1f s\n",
                    train, f.maxSpeed, f.toTop, f.afterCoast, f.toStop);
        SCOPED_TRACE("train " + std::to_string(train));
        EXPECT_GE(f.toTop, 20.0f);
        EXPECT_LE(f.toTop, 40.0f);
        EXPECT_GE(f.toStop, 5.0f);
        EXPECT_LE(f.toStop, 15.0f);
        EXPECT_GE(f.afterCoast, 0.6f * f.maxSpeed) << "coasting should slow the train gently";
        EXPECT_GT(f.maxSpeed, lastTop) << "each train in the garage is faster than the one before";
        lastTop = f.maxSpeed;
    }
}

namespace {
struct Braking {
    float brakeTime = 0, factor = 0;
    std::vector<float> metres; ///< per speed of the run
};

// Metres the train runs with the brake held from full throttle at each of `speeds` (speed
// units) until it is below the halt speed less 2 (where the driver's cue counts a stop made).
Braking BrakingRuns(int train, const std::vector<float>& speeds) {
    Braking out;
    TrainController* c = StartOnStraight(train);
    if (!c) return out;
    TrainSelfControll* s = c->Scon.get();
    out.brakeTime = s->BrakeTime;
    out.factor = TrainSelfControll::SpeedFactor();
    auto* rail = s->gameObject()->GetComponent<engine::RailTrain>();
    if (!rail) return out;
    auto runUntil = [&](auto done, double limit) {
        for (double t = 0; !done() && t < limit; t += kFrame)
            engine::Engine::Frame(kFrame);
    };
    for (float v : speeds) {
        c->Breaking = false;
        c->AccelSlider->SetValue(1);
        runUntil([&] { return s->CurSpeed >= v; }, 120);
        const double from = rail->distance();
        c->HaltBreak();
        runUntil([&] { return s->CurSpeed < 8.0f; }, 60);
        out.metres.push_back(static_cast<float>(rail->distance() - from));
        runUntil([&] { return s->CurSpeed < 0.2f; }, 60);
    }
    engine::Engine::Shutdown();
    return out;
}
} // namespace

// The cue's "BRAKE NOW!" comes when the distance left is the train's braking distance plus the
// player's reaction: for every train and every speed a player may approach a stop at, braking
// at the hint stops the train with at least half a second of reaction to spare, and the hint
// does not come more than two seconds (plus a few metres) early.
TEST(TrainTuning, BrakingHintComesInTimeForEveryTrain) {
    const std::vector<float> speeds = {20, 30, 40, 50, 60, 75};
    for (int train = 1; train <= 6; ++train) {
        const Braking b = BrakingRuns(train, speeds);
        ASSERT_EQ(b.metres.size(), speeds.size()) << "train " << train;
        for (size_t i = 0; i < speeds.size(); ++i) {
            const float hint = DriverCue::BrakingDistance(speeds[i], b.factor, b.brakeTime);
            const float ms = speeds[i] / b.factor;
            std::printf("train %d from %.0f: stops in %.1f m, hint at %.1f m\n", train, speeds[i],
                        b.metres[i], hint);
            SCOPED_TRACE("train " + std::to_string(train) + " from " + std::to_string(speeds[i]));
            EXPECT_GE(hint, b.metres[i] + 0.5f * ms) << "the hint comes too late";
            EXPECT_LE(hint, b.metres[i] + 2.0f * ms + 6) << "the hint comes too early";
        }
    }
}
