/*
 * Start picks the voice folder and gathers the scene's signals; LateUpdate then compares this
 * frame's distances with the last frame's and hands each mark passed to Say, which loads and plays
 * the clip. Stop and limit distances come from the DriverCue, signal distances from the nose of
 * the controller's train. `signals_` and `saidRed_` run in parallel, so one index means the same
 * signal in both. The cues share one audio source, whose clip each new cue replaces.
 */
#include "levelrun/SpokenCues.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "levelrun/DriverCue.h"
#include "levelrun/TrainController.h"
#include "levelrun/trackrules/Signal.h"

#include <cmath>
#include <filesystem>

using namespace engine;

namespace {
constexpr const char* kEnabledKey = "SpokenCues";
// Metres, farthest first: LateUpdate treats element 0 as the station announcement and builds the
// other cue names from their numbers.
constexpr float kStopMarks[] = {500, 300, 100};
constexpr float kLimitMark = 200;

// The text table's language names, in column order (its first row after the key column).
std::vector<std::string> Languages() {
    // A header of key, tab, "English", tab, "French" gives {"English", "French"}. An unreadable
    // file or a header without a tab gives an empty list.
    std::string table;
    std::vector<std::string> names;
    if (!Paths::ReadFile(Paths::ContentFile("text/MultiLanguageData.txt"), table)) return names;
    const std::string header = table.substr(0, table.find('\n'));
    size_t at = header.find('\t');
    while (at != std::string::npos) {
        const size_t next = header.find('\t', at + 1);
        std::string name =
            header.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        // With CRLF line ends the last name still carries the carriage return, which would spoil
        // the folder name made from it.
        if (!name.empty() && name.back() == '\r') name.pop_back();
        names.push_back(name);
        at = next;
    }
    return names;
}

// True only on the frame that reaches or crosses the mark: 301 then 299 passes 300, 299 then 298
// does not. A last value of -1, as at the start, passes nothing.
bool Passed(float before, float now, float mark) {
    return before > mark && now >= 0 && now <= mark;
}
} // namespace

bool SpokenCues::Enabled() {
    return Prefs::GetInt(kEnabledKey, 1) != 0;
}

void SpokenCues::SetEnabled(bool on) {
    Prefs::SetInt(kEnabledKey, on ? 1 : 0);
}

void SpokenCues::Start() {
    if (!Cue) Cue = Ref<DriverCue>(GetComponent<DriverCue>());
    // The player's language when its clips exist; the stored index is clamped to the table.
    const auto names = Languages();
    const int index = Prefs::GetInt("LanguageIndex", 0);
    // An index outside the names, like a language without a speech folder, leaves `language_` at
    // English.
    if (index >= 0 && index < static_cast<int>(names.size())) {
        std::error_code ec;
        if (std::filesystem::is_directory(Paths::ContentFile("speech/" + names[index]), ec))
            language_ = names[index];
    }
    for (Signal* s : FindObjectsOfType<Signal>())
        signals_.push_back(Ref<Signal>(s));
    saidRed_.assign(signals_.size(), false);
}

// The source is made on first use as a child of this object, and made again if it has been
// destroyed.
AudioSource* SpokenCues::Source() {
    if (AudioSource* s = source_.live()) return s;
    GameObject* go = GameObject::Create("SpokenCueVoice", gameObject()->scene());
    go->transform()->SetParent(transform(), false);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->spatialBlend = 0; // heard as a voice in the cab, not from a place
    s->playOnAwake = false;
    source_ = Ref<AudioSource>(s);
    return s;
}

// The cue is recorded and logged before the switch and the clip are checked, so SaidCount also
// counts cues that were not heard.
void SpokenCues::Say(const std::string& cue) {
    LastSaid = cue;
    ++SaidCount;
    Log::Info("spoken: " + cue);
    if (!Enabled()) return;
    auto clip = Assets::Load<AudioClip>("speech/" + language_ + "/" + cue);
    if (!clip) {
        if (!warned_)
            Log::Warning("no spoken clip speech/" + language_ + "/" + cue +
                         ": build with espeak-ng installed (scripts/deps.sh) to hear the cues");
        warned_ = true;
        return;
    }
    AudioSource* s = Source();
    s->clip = clip;
    s->Play();
}

void SpokenCues::LateUpdate() {
    if (!Enabled()) return;
    DriverCue* cue = Cue.live();
    if (cue) {
        const float stop = cue->NextStopMetres;
        // Passing 500 wins over the smaller marks in the same frame: a jump from 600 to 250 says
        // only "station_ahead".
        if (Passed(lastStop_, stop, kStopMarks[0]))
            Say("station_ahead");
        else
            for (size_t i = 1; i < std::size(kStopMarks); ++i)
                if (Passed(lastStop_, stop, kStopMarks[i]))
                    Say("stop_" + std::to_string(static_cast<int>(kStopMarks[i])));
        lastStop_ = stop;
        const float limit = cue->NextLimitMetres;
        if (Passed(lastLimit_, limit, kLimitMark) && cue->NextLimit > 0) {
            // Clips exist for 10 to 160 in tens; other limits are said as the nearest.
            const int n = std::clamp((cue->NextLimit + 5) / 10 * 10, 10, 160);
            // Integer division does the rounding: 84 becomes 89 / 10 * 10 = 80, 85 becomes 90, and
            // 200 is held at 160.
            Say("limit_" + std::to_string(n));
        }
        lastLimit_ = limit;
    }
    TrainController* tc = TrainController::instance.live();
    GameObject* train = tc ? tc->TrainOnTrack.live() : nullptr;
    Transform* nose = train ? train->transform()->Find("Engine/EngineCollider") : nullptr;
    if (!nose) return;
    const Vector3 at = nose->position(), ahead = nose->forward();
    for (size_t i = 0; i < signals_.size(); ++i) {
        Signal* s = signals_[i].live();
        // A destroyed signal, or a red lamp hidden by a parent, counts as not red and arms the cue
        // again.
        const bool red = s && s->RedLight && s->RedLight->activeInHierarchy();
        if (!red) {
            saidRed_[i] = false;
            continue;
        }
        const Vector3 d = s->transform()->position() - at;
        // A positive dot product puts the signal ahead of the nose; the range is measured
        // straight, not along the track.
        if (!saidRed_[i] && Vector3::Dot(d, ahead) > 0 && d.magnitude() <= SignalRange) {
            saidRed_[i] = true;
            Say("signal_danger");
        }
    }
}

ENGINE_REGISTER_TYPE(SpokenCues, engine::Behaviour) {
    type.field("Cue", &SpokenCues::Cue)
        .field("SignalRange", &SpokenCues::SignalRange)
        .field("LastSaid", &SpokenCues::LastSaid)
        .field("SaidCount", &SpokenCues::SaidCount)
        .method("Say", &SpokenCues::Say);
}
