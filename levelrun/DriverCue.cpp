#include "levelrun/DriverCue.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/GameTexts.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include <cmath>

using namespace engine;

namespace {
constexpr float kHaltSpeed = 10;         // a stop zone takes the train below this (speed units)
constexpr float kEngineNoseHalf = 0.75f; // half the engine collider's length, metres
const Color kHintBrake{1, 0.25f, 0.2f, 1};
const Color kHintCalm{1, 0.92f, 0.2f, 1};

// Metres rounded as a driver reads them: to 10 m far out, to the metre close in.
// The braking hints, each with its row in the text table.
const DriverCue::HintWords kHintStopNow{"CUE_HINT_STOP_NOW", "BRAKE! Stop in the platform"};
const DriverCue::HintWords kHintBrakeNow{"CUE_HINT_BRAKE_NOW", "BRAKE NOW! Hold Space"};
const DriverCue::HintWords kHintLetGo{"CUE_HINT_LET_GO",
                                      "Let go of the brake: roll on into the platform"};
const DriverCue::HintWords kHintRollOn{"CUE_HINT_ROLL_ON", "Roll on slowly into the platform"};
const DriverCue::HintWords kHintStoppedShort{"CUE_HINT_STOPPED_SHORT",
                                             "Stopped short: a little throttle (W) to roll on"};
const DriverCue::HintWords kHintGetReady{"CUE_HINT_GET_READY", "Station ahead: get ready to brake"};

int Round(float m) {
    if (m > 200) return static_cast<int>(std::lround(m / 10)) * 10;
    return static_cast<int>(std::lround(m));
}
} // namespace

float DriverCue::BrakingDistance(float speed, float factor, float brakeTime) {
    if (factor <= 0) factor = 1;
    const float v = speed / factor, v0 = (kHaltSpeed - 2) / factor;
    if (v <= v0) return 0;
    // The train's own stopping distance (its measured brake time per m/s shed, and 3.5 m as
    // the brake's drag builds), then 0.8 s of the player's reaction and a few metres more.
    return brakeTime * (v - v0) + 3.5f + v * 0.8f + 3;
}

void DriverCue::Measure() {
    along_.assign(Line.size(), 0);
    for (size_t i = 1; i < Line.size(); ++i)
        along_[i] = along_[i - 1] + (Line[i] - Line[i - 1]).magnitude();
}

float DriverCue::LineLength() {
    if (along_.size() != Line.size()) Measure();
    return along_.empty() ? 0.0f : along_.back();
}

void DriverCue::Start() {
    Measure();
    if (StopZones.size() != StopAt.size() || StopNames.size() != StopAt.size() ||
        Limits.size() != LimitAt.size())
        Log::Warning(gameObject()->name +
                     ": DriverCue lists differ in length (StopZones, StopNames, StopAt; Limits, "
                     "LimitAt); the cue shows only what pairs up");
}

float DriverCue::Along(const Vector3& p) {
    const int n = static_cast<int>(Line.size());
    if (n < 2) return 0;
    if (along_.size() != Line.size()) Measure(); // asked before Start
    auto nearest = [&](int from, int to, float& best) {
        int at = -1;
        float t = 0, bestT = 0;
        for (int i = std::max(0, from); i < std::min(n - 1, to); ++i) {
            const Vector3 a = Line[static_cast<size_t>(i)],
                          ab = Line[static_cast<size_t>(i) + 1] - a;
            const float len2 = Vector3::Dot(ab, ab);
            t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const float d = (a + ab * t - p).sqrMagnitude();
            if (d < best) {
                best = d;
                at = i;
                bestT = t;
            }
        }
        if (at >= 0) hint_ = at;
        return at >= 0 ? along_[static_cast<size_t>(at)] +
                             bestT * (along_[static_cast<size_t>(at) + 1] -
                                      along_[static_cast<size_t>(at)])
                       : -1.0f;
    };
    float best = 1e30f;
    float s = nearest(hint_ - 8, hint_ + 8, best);
    // Far from the last place (a restart elsewhere on the line): look along all of it.
    if (s < 0 || best > 30 * 30) {
        best = 1e30f;
        s = nearest(0, n, best);
    }
    return s;
}

void DriverCue::SetText(Text* t, const std::string& s, std::string& shown) {
    if (shown == s) return;
    shown = s;
    if (t) t->text = s;
}

void DriverCue::LateUpdate() {
    TrainController* tc = TrainController::instance.live();
    if (!tc || tc->gameObject() != gameObject()) return;
    GameObject* train = tc->TrainOnTrack.live();
    if (train != train_.live()) {
        // A new train (a save-point restart): find its nose again.
        train_ = Ref<GameObject>(train);
        Transform* t = train ? train->transform()->Find("Engine/EngineCollider") : nullptr;
        nose_ = Ref<GameObject>(t ? t->gameObject() : nullptr);
    }
    GameObject* nose = nose_.live();
    if (!nose || Line.size() < 2) return;
    const float s = Along(nose->transform()->position());
    const float front = s + kEngineNoseHalf, rear = s - kEngineNoseHalf;

    // The next stop: the first one whose zone has not reported and whose far end is ahead.
    int next = -1;
    const size_t stops = std::min({StopAt.size(), StopZones.size(), StopNames.size()});
    for (size_t i = 0; i < stops; ++i) {
        GameObject* zone = StopZones[i].live();
        if (!zone || !zone->activeSelf()) continue; // arrived
        if (rear > StopAt[i] + ZoneHalfLength) {
            // Left behind without an arrival: an overshoot, offered once.
            if (tc->State == Gamestate::Active && !tc->inAction && !Overshot)
                ShowOvershoot(*tc, StopNames[i]);
            continue;
        }
        next = static_cast<int>(i);
        break;
    }
    // Halted at a stop (its zone reported and is gone): the cue stays on it, at 0 m, until the
    // stop is over.
    if (tc->inAction && atStop_ >= 0 && atStop_ < static_cast<int>(stops)) {
        NextStopMetres = 0;
        const int key = -2 - atStop_;
        if (key != shownStopKey_) {
            shownStopKey_ = key;
            SetText(StopText.get(),
                    GameTexts::Format("CUE_AT_STOP", "At {}   0 m",
                                      {StopNames[static_cast<size_t>(atStop_)]}),
                    shownStop_);
        }
        next = -1;
    } else {
        atStop_ = next;
        NextStopMetres =
            next < 0 ? -1.0f
                     : std::max(0.0f, StopAt[static_cast<size_t>(next)] - ZoneHalfLength - front);
        const int stopKey = next < 0 ? -1 : next * 100000 + Round(NextStopMetres);
        if (stopKey != shownStopKey_) {
            shownStopKey_ = stopKey;
            SetText(StopText.get(),
                    next < 0 ? std::string()
                             : GameTexts::Format("CUE_NEXT_STOP", "Next stop: {}   {} m",
                                                 {StopNames[static_cast<size_t>(next)],
                                                  std::to_string(Round(NextStopMetres))}),
                    shownStop_);
        }
    }

    // The next speed zone ahead of the nose.
    int limit = -1;
    for (size_t i = 0; i < std::min(LimitAt.size(), Limits.size()); ++i)
        if (LimitAt[i] > front && (limit < 0 || LimitAt[i] < LimitAt[static_cast<size_t>(limit)]))
            limit = static_cast<int>(i);
    NextLimitMetres = limit < 0 ? -1.0f : LimitAt[static_cast<size_t>(limit)] - front;
    NextLimit = limit < 0 ? 0 : Limits[static_cast<size_t>(limit)];
    const int limitKey =
        limit < 0 ? -1 - tc->curSpeedLimit : limit * 100000 + Round(NextLimitMetres);
    if (limitKey != shownLimitKey_) {
        shownLimitKey_ = limitKey;
        SetText(LimitText.get(),
                limit < 0 ? GameTexts::Format("CUE_LIMIT_TO_END", "Limit {} to the end of the line",
                                              {std::to_string(tc->curSpeedLimit)})
                          : GameTexts::Format("CUE_NEXT_LIMIT", "Next limit: {} in {} m",
                                              {std::to_string(NextLimit),
                                               std::to_string(Round(NextLimitMetres))}),
                shownLimit_);
    }

    // The braking hint of the first levels.
    const HintWords* hint = nullptr;
    bool urgent = false;
    TrainSelfControll* scon = tc->Scon.live();
    if (tc->CurLevel <= HintLevels && next >= 0 && scon && !tc->inAction && !Overshot &&
        tc->State == Gamestate::Active) {
        const float v = scon->CurSpeed;
        const float need = BrakingDistance(v, TrainSelfControll::SpeedFactor(), scon->BrakeTime);
        if (v >= kHaltSpeed && NextStopMetres <= need) {
            hint = NextStopMetres <= 0 ? &kHintStopNow : &kHintBrakeNow;
            urgent = true;
        } else if (v < kHaltSpeed && v > 0.5f && NextStopMetres > 0 && NextStopMetres < 120) {
            hint = tc->Breaking ? &kHintLetGo : &kHintRollOn;
        } else if (v <= 0.5f && NextStopMetres > 0 && NextStopMetres < 120 && tc->TrainStarted) {
            hint = &kHintStoppedShort;
        } else if (NextStopMetres > 0 && NextStopMetres < need + 60 && v >= kHaltSpeed) {
            hint = &kHintGetReady;
        }
    }
    if (hint != shownHintWords_) {
        // Looked up when the hint changes only: the words of one hint stay for the level.
        shownHintWords_ = hint;
        Hint = hint ? GameTexts::Get(hint->key, hint->english) : std::string();
    }
    if (HintText) {
        SetText(HintText.get(), Hint, shownHint_);
        HintText->color = urgent ? kHintBrake : kHintCalm;
    }
}

void DriverCue::ShowOvershoot(TrainController& tc, const std::string& stop) {
    Overshot = true;
    OvershotStop = stop;
    Log::Info("Overshot " + stop);
    GameObject* panel = tc.SavePannel.live();
    if (!panel) {
        // Without the panel the message alone says it; the player can still restart from pause.
        tc.ShowMsg(GameTexts::Format("CUE_OVERSHOT", "You overshot {}!", {stop}), true);
        return;
    }
    // The panel also offers restarts after a crash: its own words come back when it closes.
    // Shown first: its texts take their own words from the table as they are enabled.
    panel->SetActive(true);
    Relabel(panel, "Text",
            GameTexts::Format("CUE_OVERSHOT", "You overshot {}!", {stop}) + "\n" +
                GameTexts::Get("CUE_CANNOT_REVERSE", "Trains cannot reverse: try the stop again?"),
            panelText_);
    Relabel(panel, "StartButton/Label",
            GameTexts::Get("CUE_TRY_AGAIN", "Try the stop again (Enter)"), startLabel_);
    Time::setTimeScale(0);
}

void DriverCue::Relabel(GameObject* panel, const char* path, const std::string& text,
                        std::string& saved) {
    Transform* t = panel->transform()->Find(path);
    Text* label = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    if (!label) return;
    if (saved.empty()) saved = label->text;
    label->text = text;
}

void DriverCue::RestoreLabels() {
    TrainController* tc = TrainController::instance.live();
    GameObject* panel = tc ? tc->SavePannel.live() : nullptr;
    if (!panel) return;
    std::string unused;
    if (!panelText_.empty()) Relabel(panel, "Text", panelText_, unused);
    if (!startLabel_.empty()) Relabel(panel, "StartButton/Label", startLabel_, unused);
}

void DriverCue::RetryStop() {
    TrainController* tc = TrainController::instance.live();
    if (!tc) return;
    // The fresh train stands still: throttle closed and brake released, as after a stop.
    tc->Accel = 0;
    tc->Breaking = false;
    if (Slider* s = tc->AccelSlider.live()) s->SetValue(0);
    Overshot = false;
    RestoreLabels();
    tc->StartFromSavePoint();
}

void DriverCue::RestartLevel() {
    if (TrainController* tc = TrainController::instance.live()) {
        Time::setTimeScale(1);
        tc->RestartLevel();
    }
}

ENGINE_REGISTER_TYPE(DriverCue, engine::Behaviour) {
    type.field("Line", &DriverCue::Line)
        .field("StopZones", &DriverCue::StopZones)
        .field("StopNames", &DriverCue::StopNames)
        .field("StopAt", &DriverCue::StopAt)
        .field("LimitAt", &DriverCue::LimitAt)
        .field("Limits", &DriverCue::Limits)
        .field("StopText", &DriverCue::StopText)
        .field("LimitText", &DriverCue::LimitText)
        .field("HintText", &DriverCue::HintText)
        .field("HintLevels", &DriverCue::HintLevels)
        .field("ZoneHalfLength", &DriverCue::ZoneHalfLength)
        .field("NextStopMetres", &DriverCue::NextStopMetres)
        .field("NextLimitMetres", &DriverCue::NextLimitMetres)
        .field("NextLimit", &DriverCue::NextLimit)
        .field("Hint", &DriverCue::Hint)
        .field("Overshot", &DriverCue::Overshot)
        .field("OvershotStop", &DriverCue::OvershotStop)
        .method("RetryStop", &DriverCue::RetryStop)
        .method("RestartLevel", &DriverCue::RestartLevel);
}
