/*
 * Records the input and autopilot actions of one level drive as text, and plays such a text back
 * to see whether the drive ends the same. ReplayFile converts between the text and its fields, and
 * ReplayContent supplies the version and content hash stored with it. A ReplaySession is an engine
 * system: OnEndFrame notices the level starting and ending and calls Begin and End, while Add
 * collects events or Apply repeats them. Frames are counted from Begin in both modes, and
 * FrameTime hands playback the recorded time steps. Finish comes last and writes the file or
 * compares the results.
 */
#include "app/Replay.h"

#include "app/Accessor.h"
#include "app/ObjectPath.h"
#include "app/autopilot/AutopilotHands.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "levelrun/TrainController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#ifndef TRAINSIM_VERSION
// Used when the build defines no version; ReplayContent::Version puts it into each recording.
#define TRAINSIM_VERSION "0.0.0"
#endif

namespace fs = std::filesystem;

namespace trainsim {

namespace {

using Kind = engine::InputEvent::Kind;

// Parse compares the whole first line with this, so changing the number makes existing files
// unreadable.
constexpr std::string_view kMagic = "trainsim-replay 1";
// OnHand is a plain callback without a user pointer, unlike OnInput, so it finds its session here.
ReplaySession* gRecording = nullptr;   // the session recording now, if any
constexpr float kMaxCoordinate = 1e6f; // pixels or metres; anything larger is not a real drive

// At least one digit must follow the word: "Level12" passes, while "Level" and "Level1b" do not.
bool IsLevelScene(std::string_view name) {
    if (name.size() <= 5 || name.substr(0, 5) != "Level") return false;
    return std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Limits outcomes and method names to 1 to 64 characters without spaces, so that each stays a
// single word in the file.
bool IsSceneName(std::string_view s) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Nine significant digits bring back any float exactly and seventeen any double, which is why
// callers pass 9 or 17.
std::string Number(double v, int digits) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

/// Splits a line at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    // The views point into the caller's text and must not outlive it. Runs of spaces give no empty
    // words.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// The whole word must be a number within lo to hi, both included; otherwise `out` keeps its old
// value.
template <class T> bool Int(std::string_view s, T lo, T hi, T& out) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool Real(std::string_view s, double limit, double& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars accepts "inf" and "nan", so finiteness is checked separately. The limit holds on
    // both sides of zero.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > limit)
        return false;
    out = v;
    return true;
}

bool Coord(std::string_view s, float& out) {
    double v;
    if (!Real(s, kMaxCoordinate, v)) return false;
    out = static_cast<float>(v);
    return true;
}

} // namespace

// ---- the file ---------------------------------------------------------------------------------

std::string ReplayFile::Write() const {
    // Parse reads these lines in exactly this order, so a change here needs the same change there.
    std::string s;
    s += std::string(kMagic) + "\n";
    s += "version " + version + "\n";
    s += "scene " + scene + "\n";
    s += "train " + std::to_string(train) + "\n";
    s += "screen " + std::to_string(width) + " " + std::to_string(height) + "\n";
    s += "fps " + std::to_string(fps) + "\n";
    s += "content " + contentHash + "\n";
    // An empty outcome is written as "-" to keep the line at the eight words Parse expects.
    s += "result " + std::to_string(result.frames) + " " + std::to_string(result.xp) + " " +
         std::to_string(result.stars) + " " + Number(result.position.x, 9) + " " +
         Number(result.position.y, 9) + " " + Number(result.position.z, 9) + " " +
         (result.outcome.empty() ? "-" : result.outcome) + "\n";
    // The count comes first because Parse uses it to know where the event lines stop.
    s += "events " + std::to_string(events.size()) + "\n";
    for (const Event& ev : events) {
        const engine::InputEvent& e = ev.event;
        s += std::to_string(ev.frame);
        // A nonzero action letter marks an autopilot action, and then the input event in `e` is
        // not written.
        if (ev.action) {
            // The object's path comes last: it may hold spaces.
            switch (ev.action) {
            case 's':
                s += " s " + Number(ev.value, 9) + " " + ev.path;
                break;
            case 'P':
                s += " P " + std::to_string(ev.pointer) + " " + ev.path;
                break;
            case 'R':
                s += " R " + std::to_string(ev.pointer);
                break;
            case 'c':
                s += " c " + ev.path;
                break;
            case 'M':
                s += " M " + ev.method + " " + ev.path;
                break;
            case 'B':
                s += " B " + ev.method + (ev.value != 0 ? " 1 " : " 0 ") + ev.path;
                break;
            }
            s += "\n";
            continue;
        }
        // Input events get one letter per kind, followed by the numeric id and only the values
        // that kind uses.
        switch (e.kind) {
        case Kind::Key:
            s += " k " + std::to_string(e.id) + (e.down ? " 1" : " 0");
            break;
        case Kind::TouchDown:
        case Kind::TouchMove:
            s += std::string(e.kind == Kind::TouchDown ? " d " : " m ") + std::to_string(e.id) +
                 " " + Number(e.pos.x, 9) + " " + Number(e.pos.y, 9);
            break;
        case Kind::TouchUp:
            s += " u " + std::to_string(e.id);
            break;
        case Kind::Pointer:
            s += " p " + Number(e.pos.x, 9) + " " + Number(e.pos.y, 9);
            break;
        case Kind::PadButton:
            s += " b " + std::to_string(e.id) + (e.down ? " 1" : " 0");
            break;
        case Kind::PadAxis:
            s += " a " + std::to_string(e.id) + " " + Number(e.pos.x, 9);
            break;
        case Kind::PadConnect:
            s += std::string(" g ") + (e.down ? "1" : "0");
            break;
        }
        s += "\n";
    }
    // An fps of 0 means the steps varied, so the time of each frame follows, with enough digits to
    // restore the double exactly.
    if (fps == 0) {
        s += "times " + std::to_string(frameTimes.size()) + "\n";
        for (double t : frameTimes)
            s += Number(t, 17) + "\n";
    }
    s += "end\n";
    return s;
}

// Stops at the first bad line, with `error` naming its number; `out` may then be partly filled.
// Every number is range-checked here, so playback can use the values directly.
bool ReplayFile::Parse(std::string_view text, ReplayFile& out, std::string& error) {
    out = ReplayFile{};
    size_t pos = 0;
    int lineNo = 0;
    std::string_view line;
    // Moves `line` to the next line and returns false at the end of the text. A last line without
    // a newline still counts.
    auto next = [&]() {
        if (pos >= text.size()) return false;
        size_t e = text.find('\n', pos);
        if (e == std::string_view::npos) e = text.size();
        line = text.substr(pos, e - pos);
        // Lets files with Windows line endings through.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = e + 1;
        ++lineNo;
        return true;
    };
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    // The header, in its fixed order.
    if (!next() || line != kMagic)
        return fail("not a replay file (it starts with \"trainsim-replay 1\")");
    // Reads one header line and checks its first word; the caller checks the number of words and
    // their values.
    auto field = [&](std::string_view key, std::vector<std::string_view>& w) {
        if (!next()) return fail("ends before '" + std::string(key) + "'");
        w = Words(line);
        if (w.empty() || w[0] != key) return fail("expected '" + std::string(key) + "'");
        return true;
    };
    std::vector<std::string_view> w;
    if (!field("version", w)) return false;
    // The version may hold spaces, so everything after the 8 characters of "version " is taken.
    // The min keeps substr in range for a bare "version", which then fails as empty.
    out.version = std::string(line.substr(std::min(line.size(), size_t(8))));
    if (out.version.empty() || out.version.size() > 64) return fail("bad version");
    if (!field("scene", w)) return false;
    if (w.size() != 2 || !IsLevelScene(w[1]) || w[1].size() > 12)
        return fail("bad scene (Level + number)");
    out.scene = std::string(w[1]);
    if (!field("train", w)) return false;
    if (w.size() != 2 || !Int(w[1], 0, 6, out.train)) return fail("bad train (0 to 6)");
    if (!field("screen", w)) return false;
    if (w.size() != 3 || !Int(w[1], 16, 16384, out.width) || !Int(w[2], 16, 16384, out.height))
        return fail("bad screen (two sizes from 16 to 16384)");
    if (!field("fps", w)) return false;
    // 0 is allowed and means that a list of frame times follows the events.
    if (w.size() != 2 || !Int(w[1], 0, 1000, out.fps)) return fail("bad fps (0 to 1000)");
    if (!field("content", w)) return false;
    // isxdigit needs a value in unsigned char range, hence the cast.
    if (w.size() != 2 || w[1].size() != 16 || !std::all_of(w[1].begin(), w[1].end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return fail("bad content hash (16 hex digits)");
    out.contentHash = std::string(w[1]);
    if (!field("result", w)) return false;
    {
        double x, y, z;
        // The key and seven values make eight words. The 0u makes Int parse the frame count as
        // unsigned, matching its field.
        if (w.size() != 8 || !Int(w[1], 0u, kMaxFrames, out.result.frames) ||
            !Int(w[2], 0, 1'000'000'000, out.result.xp) || !Int(w[3], 0, 3, out.result.stars) ||
            !Real(w[4], kMaxCoordinate, x) || !Real(w[5], kMaxCoordinate, y) ||
            !Real(w[6], kMaxCoordinate, z) || (w[7] != "-" && !IsSceneName(w[7])))
            return fail("bad result (frames xp stars x y z outcome)");
        out.result.position = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        out.result.outcome = w[7] == "-" ? "" : std::string(w[7]);
    }
    size_t count = 0;
    if (!field("events", w)) return false;
    if (w.size() != 2 || !Int(w[1], size_t(0), kMaxEvents, count)) return fail("bad event count");
    // Reserves at most 65536 entries up front, so a short file claiming a huge count does not
    // claim the memory as well; the vector grows if the events really come.
    out.events.reserve(std::min(count, size_t(1) << 16));
    uint32_t lastFrame = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!next()) return fail("ends inside the events");
        w = Words(line);
        Event ev;
        auto& e = ev.event;
        // The previous frame is the lower bound, so frames never go down. OnEndFrame relies on
        // this, as it stops at the first event that is still in the future.
        if (w.size() < 2 || !Int(w[0], lastFrame, out.result.frames, ev.frame))
            return fail("bad event frame (in order, within the recorded frames)");
        lastFrame = ev.frame;
        const std::string_view k = w[1];
        bool ok = false;
        // The rest of the line after the first `skip` words: an object path.
        auto rest = [&](size_t skip) {
            // Skips by counting single spaces, the way Write separates fields: in "120 s 0.5
            // Root/My Lamp" skipping 3 leaves "Root/My Lamp". The word counts checked below
            // guarantee that enough spaces exist.
            size_t at = 0;
            for (size_t n = 0; n < skip; ++n)
                at = line.find(' ', at) + 1;
            return std::string(line.substr(at));
        };
        // These are minimum counts, because a path with spaces splits into several words. The 5
        // for B covers frame, letter, method, flag and at least one path word.
        if ((k == "s" || k == "P" || k == "c" || k == "M" || k == "B") &&
            w.size() >= (k == "c"   ? 3u
                         : k == "B" ? 5u
                                    : 4u)) {
            ev.action = k[0];
            double v = 0;
            int flag = 0;
            if (k == "s")
                ok = Real(w[2], 1e6, v);
            else if (k == "P")
                ok = Int(w[2], 0, 1000, ev.pointer);
            else if (k == "M" || k == "B") {
                ev.method = std::string(w[2]);
                ok = IsSceneName(ev.method) && (k == "M" || Int(w[3], 0, 1, flag));
                // B carries its flag in the value field, where Apply turns it back into a boolean;
                // for M the flag stays 0.
                v = flag;
            } else
                ok = true;
            ev.value = static_cast<float>(v);
            ev.path = rest(k == "c" ? 2 : k == "B" ? 4 : 3);
            ok = ok && !ev.path.empty() && ev.path.size() <= 512;
        } else if (k == "R" && w.size() == 3) {
            ev.action = 'R';
            // A release names only the pointer, so it has no path to check.
            ok = Int(w[2], 0, 1000, ev.pointer);
        } else if (k == "k" && w.size() == 4) {
            int down = 0;
            e.kind = Kind::Key;
            // Key ids start at 1, so 0 is refused, while button, axis and finger ids start at 0.
            ok = Int(w[2], 1, static_cast<int>(engine::KeyCode::Count) - 1, e.id) &&
                 Int(w[3], 0, 1, down);
            e.down = down == 1;
        } else if ((k == "d" || k == "m") && w.size() == 5) {
            e.kind = k == "d" ? Kind::TouchDown : Kind::TouchMove;
            // The line has no flag for this: a finger that lands or moves is down by definition.
            e.down = true;
            ok = Int(w[2], 0, engine::Input::kMaxTouches - 1, e.id) && Coord(w[3], e.pos.x) &&
                 Coord(w[4], e.pos.y);
        } else if (k == "u" && w.size() == 3) {
            e.kind = Kind::TouchUp;
            ok = Int(w[2], 0, engine::Input::kMaxTouches - 1, e.id);
        } else if (k == "p" && w.size() == 4) {
            e.kind = Kind::Pointer;
            ok = Coord(w[2], e.pos.x) && Coord(w[3], e.pos.y);
        } else if (k == "b" && w.size() == 4) {
            int down = 0;
            e.kind = Kind::PadButton;
            ok = Int(w[2], 0, static_cast<int>(engine::PadButton::Count) - 1, e.id) &&
                 Int(w[3], 0, 1, down);
            e.down = down == 1;
        } else if (k == "a" && w.size() == 4) {
            double v = 0;
            e.kind = Kind::PadAxis;
            ok = Int(w[2], 0, static_cast<int>(engine::PadAxis::Count) - 1, e.id) &&
                 Real(w[3], 1.0, v);
            e.pos.x = static_cast<float>(v);
        } else if (k == "g" && w.size() == 3) {
            int on = 0;
            e.kind = Kind::PadConnect;
            ok = Int(w[2], 0, 1, on);
            e.down = on == 1;
        }
        // `ok` starts out false, so an unknown letter or a wrong word count ends up here too.
        if (!ok)
            return fail("bad event (k KEY 0|1, d|m FINGER X Y, u FINGER, p X Y, b BUTTON 0|1, "
                        "a AXIS VALUE, g 0|1, s VALUE PATH, P POINTER PATH, R POINTER, c PATH, "
                        "M METHOD PATH, B METHOD 0|1 PATH)");
        out.events.push_back(ev);
    }
    if (out.fps == 0) {
        // The count must equal the recorded frames, because playback looks times up by frame
        // number.
        if (!field("times", w)) return false;
        if (w.size() != 2 || !Int(w[1], size_t(0), size_t(kMaxFrames), count) ||
            count != out.result.frames)
            return fail("bad frame-time count (one per recorded frame)");
        out.frameTimes.reserve(std::min(count, size_t(1) << 16));
        for (size_t i = 0; i < count; ++i) {
            double t;
            // Real limits both signs alike, so negative times need their own test.
            if (!next() || !Real(line, 10.0, t) || t < 0) return fail("bad frame time (0 to 10 s)");
            out.frameTimes.push_back(t);
        }
    }
    // The closing word shows that the file was not cut short; text after it is not read.
    if (!next() || line != "end") return fail("expected 'end'");
    return true;
}

// ---- what a replay is checked against -------------------------------------------------------

std::string ReplayContent::Version() {
    return std::string("trainsim ") + TRAINSIM_VERSION;
}

// Covers the scene's own file, the objectives and the prefabs, so a change to any of them gives
// another hash. A scene that is not in the build list gives an empty string.
std::string ReplayContent::Hash(const std::string& scene) {
    std::vector<std::string> files;
    for (const auto& e : engine::SceneManager::buildList())
        if (e.name == scene) files.push_back(e.file);
    if (files.empty()) return "";
    files.push_back("levels/objectives.json");
    std::vector<std::string> prefabs;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(engine::Paths::ContentFile("prefabs"), ec))
        if (entry.is_regular_file())
            prefabs.push_back("prefabs/" + entry.path().filename().string());
    // Directory order is unspecified and may differ between machines, and the hash depends on
    // order.
    std::sort(prefabs.begin(), prefabs.end());
    files.insert(files.end(), prefabs.begin(), prefabs.end());
    // Each byte is xored in and the sum multiplied, modulo 2^64. Changing either constant changes
    // the hash of unchanged content, so it would no longer match the one stored in existing
    // recordings.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::string_view bytes) {
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    for (const std::string& rel : files) {
        std::string bytes;
        engine::Paths::ReadFile(engine::Paths::ContentFile(rel), bytes);
        mix(rel);
        // The zero byte separates name from content, so "ab" + "c" and "a" + "bc" hash
        // differently. The explicit length is needed because the literal alone would count as
        // empty.
        mix(std::string_view("\0", 1));
        mix(bytes);
    }
    char buf[17];
    // Zero padding gives the 16 digits that Parse insists on, and the buffer has one more for the
    // terminator.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// ---- a session --------------------------------------------------------------------------------

std::unique_ptr<ReplaySession> ReplaySession::Record(std::string path, int fps) {
    // The caller owns the session. The engine, the input observer and gRecording hold plain
    // pointers to it, which the destructor and End take back.
    std::unique_ptr<ReplaySession> s(new ReplaySession());
    s->path_ = std::move(path);
    s->file_.fps = fps;
    s->file_.version = ReplayContent::Version();
    engine::Input::SetObserver(&ReplaySession::OnInput, s.get());
    gRecording = s.get();
    autopilot::AutopilotHands::SetRecorder(&ReplaySession::OnHand);
    engine::Engine::AddSystem(s.get());
    return s;
}

std::unique_ptr<ReplaySession> ReplaySession::Play(ReplayFile file) {
    std::unique_ptr<ReplaySession> s(new ReplaySession());
    s->playing_ = true;
    s->file_ = std::move(file);
    // No observer or recorder is set here, so the events that playback injects are not captured by
    // this session.
    engine::Engine::AddSystem(s.get());
    return s;
}

ReplaySession::~ReplaySession() {
    engine::Engine::RemoveSystem(this);
    if (!playing_) engine::Input::SetObserver(nullptr, nullptr);
    // End has already cleared gRecording if the drive finished, and a newer session may hold it,
    // so only its own registration is undone.
    if (gRecording == this) {
        gRecording = nullptr;
        autopilot::AutopilotHands::SetRecorder(nullptr);
    }
}

uint32_t ReplaySession::RelativeFrame() const {
    // Frame 0 is the frame at whose end Begin ran. The value means nothing before that.
    return static_cast<uint32_t>(engine::Time::frameCount() - startFrame_);
}

void ReplaySession::OnInput(const engine::InputEvent& e, void* self) {
    ReplayFile::Event ev;
    ev.event = e;
    static_cast<ReplaySession*>(self)->Add(std::move(ev));
}

void ReplaySession::Add(ReplayFile::Event ev) {
    // Once End has set finished_, late events are dropped, so the stored list matches the stored
    // result.
    if (playing_ || finished_) return;
    const uint64_t now = engine::Time::frameCount();
    if (started_) {
        ev.frame = static_cast<uint32_t>(now - startFrame_);
        // Events beyond the maximum are dropped, because Parse would refuse a file with more.
        if (file_.events.size() < ReplayFile::kMaxEvents) file_.events.push_back(std::move(ev));
        return;
    }
    // Before the level starts only this frame's injections can belong to it (see Begin).
    if (!pending_.empty() && pending_.back().frame != static_cast<uint32_t>(now)) pending_.clear();
    // Until Begin runs, this holds the absolute frame number, cut to 32 bits just as Begin cuts
    // startFrame_ to compare them.
    ev.frame = static_cast<uint32_t>(now);
    pending_.push_back(std::move(ev));
}

// Input events are injected as input, while autopilot actions act directly on the object their
// path names.
void ReplaySession::Apply(const ReplayFile::Event& ev) {
    if (!ev.action) {
        engine::Input::Inject(ev.event);
        return;
    }
    // Handled before the lookup because a release has no path and would otherwise end in the
    // warning below.
    if (ev.action == 'R') {
        engine::EventSystem::SimulateRelease(ev.pointer);
        return;
    }
    std::string error;
    // The path is resolved at the moment of playing, since the object may not have existed
    // earlier. A miss is only logged, and the final comparison shows whether it mattered.
    engine::GameObject* go = ObjectPath::Resolve(ev.path, error);
    if (!go) {
        engine::Log::Warning("replay: no object " + ev.path + " to act on; the drive may differ");
        return;
    }
    switch (ev.action) {
    case 's':
        if (auto* sl = go->GetComponent<engine::Slider>()) sl->SetValue(ev.value);
        break;
    case 'P':
        engine::EventSystem::SimulatePress(go, ev.pointer);
        break;
    case 'c':
        if (auto* b = go->GetComponent<engine::Button>()) b->onClick.Invoke(b);
        break;
    case 'M':
        go->SendMessage(ev.method);
        break;
    case 'B':
        go->SendMessage(ev.method, engine::Value(ev.value != 0));
        break;
    }
}

void ReplaySession::OnHand(const autopilot::HandAction& a) {
    // End clears gRecording but leaves the recorder hooked, so calls can arrive when no session is
    // recording.
    if (!gRecording) return;
    ReplayFile::Event ev;
    ev.action = a.kind;
    ev.value = a.value;
    ev.pointer = a.pointer;
    // Stored as a path because a pointer would mean nothing in a later run.
    if (a.target) ev.path = ObjectPath::Of(a.target);
    if (a.method) ev.method = a.method;
    if (a.kind == 'B') ev.value = a.flag ? 1.0f : 0.0f;
    gRecording->Add(std::move(ev));
}

// Must be called once per frame and before the frame count moves on: the first call after Begin
// stores index 0, and playback reads index RelativeFrame(), which is then still 0.
double ReplaySession::FrameTime(double realDt) {
    // Outside the drive, playback still runs at a fixed step, 1/60 s if the file has varying
    // times, while recording passes the real time through.
    if (!started_ || finished_) return playing_ ? 1.0 / (file_.fps > 0 ? file_.fps : 60) : realDt;
    if (!playing_) {
        if (file_.frameTimes.size() < ReplayFile::kMaxFrames) file_.frameTimes.push_back(realDt);
        return realDt;
    }
    if (file_.fps > 0) return 1.0 / file_.fps;
    const uint32_t r = RelativeFrame();
    // Frames past the end of the list get 1/60 s.
    return r < file_.frameTimes.size() ? file_.frameTimes[r] : 1.0 / 60;
}

void ReplaySession::Begin(const std::string& scene) {
    started_ = true;
    // Both modes count from here, so a drive replays correctly even if loading the level took a
    // different number of frames.
    startFrame_ = engine::Time::frameCount();
    if (!playing_) {
        file_.scene = scene;
        file_.width = engine::Screen::width();
        file_.height = engine::Screen::height();
        file_.contentHash = ReplayContent::Hash(scene);
        file_.frameTimes.clear();
        int train = TrainController::instance ? TrainController::instance->SelTrain : 0;
        // Without a usable selection from the controller the saved preference decides, clamped so
        // that the file holds a train from 1 to 6.
        if (train < 1 || train > 6) train = std::clamp(engine::Prefs::GetInt("SelTrain", 1), 1, 6);
        file_.train = train;
        for (auto& ev : pending_)
            if (ev.frame == static_cast<uint32_t>(startFrame_)) {
                // Input from the starting frame came before Begin could run; it becomes frame 0 of
                // the recording.
                ev.frame = 0;
                file_.events.push_back(std::move(ev));
            }
        pending_.clear();
    }
    controller_ = TrainController::instance;
    // A file may say train 0, which is treated as train 1 here.
    const int train = std::clamp(file_.train, 1, 6);
    AccessorNode node;
    // Trains counts from 0, so train 3 is Trains[2]. If the lookup fails, train_ stays unset and
    // End leaves the position at its default.
    if (!Accessor::Resolve("TrainController::instance.Trains[" + std::to_string(train - 1) + "]",
                           node) &&
        node.object)
        train_ = engine::Ref<engine::GameObject>(node.object);
}

void ReplaySession::End(const std::string& outcome) {
    // From here on Add and FrameTime record nothing more and OnEndFrame returns at once.
    finished_ = true;
    ReplayResult r;
    r.outcome = outcome;
    r.frames = RelativeFrame();
    // The controller may be gone once another scene has loaded; XP and stars then keep their
    // defaults.
    if (const TrainController* tc = controller_.get()) {
        r.xp = tc->TotalXP;
        r.stars = std::clamp(tc->LevelStars, 0, 3);
    }
    if (train_.get() && train_.get()->transform())
        r.position = train_.get()->transform()->position();
    if (playing_) {
        // Kept apart from file_.result, which Finish still needs as the expected result.
        played_ = r;
    } else {
        file_.result = r;
        // Frame times recorded for frames that ran are kept; one beyond the end is not.
        if (file_.frameTimes.size() > r.frames) file_.frameTimes.resize(r.frames);
        // Fps 0 makes Write append the frame times. If FrameTime was never called there are none,
        // and the fps given to Record stands.
        if (!file_.frameTimes.empty()) file_.fps = 0;
        engine::Input::SetObserver(nullptr, nullptr);
        if (gRecording == this) gRecording = nullptr;
    }
}

// Waits for a level, runs until the scene changes, then stays finished. Playback starts only in
// the scene named in the file and also stops at the recorded frame count if the recording ended
// inside the level.
void ReplaySession::OnEndFrame() {
    if (finished_) return;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const std::string scene = active ? active->name : std::string();
    if (!started_) {
        if (!IsLevelScene(scene) || (playing_ && scene != file_.scene)) return;
        // Runs on to the loop below instead of returning, so playback applies the events of frame
        // 0 in this same call.
        Begin(scene);
    } else if (scene != file_.scene) {
        // The scene that replaced the level is the outcome of the drive.
        End(scene);
        return;
    } else if (playing_ && file_.result.outcome.empty() && RelativeFrame() >= file_.result.frames) {
        End("");
        return;
    }
    if (!playing_) return;
    const uint32_t r = RelativeFrame();
    // Takes everything due by now: at frame 5, with events at 3, 5, 5 and 9, it applies the first
    // three and leaves next_ at the last.
    while (next_ < file_.events.size() && file_.events[next_].frame <= r)
        Apply(file_.events[next_++]);
}

// Returns 0 when the recording was written or the replay matched, 1 when the results differ, and 2
// when no level started or the file could not be written.
int ReplaySession::Finish(std::string& message) {
    if (!started_) {
        message = playing_ ? "replay: " + file_.scene + " never started"
                           : "replay: no level was driven; nothing recorded";
        return 2;
    }
    if (!finished_) {
        engine::Scene* active = engine::SceneManager::GetActiveScene();
        std::string scene = active ? active->name : std::string();
        // Stopping inside the level gives an empty outcome, which describe shows as "unfinished".
        End(scene == file_.scene ? std::string() : scene);
    }
    auto describe = [](const ReplayResult& r) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "%s, XP %d, %d stars, position [%.3f, %.3f, %.3f], %u frames",
                      r.outcome.empty() ? "unfinished" : r.outcome.c_str(), r.xp, r.stars,
                      r.position.x, r.position.y, r.position.z, r.frames);
        return std::string(buf);
    };
    if (!playing_) {
        // Written beside the target and renamed, so an interrupted write leaves no half file.
        const std::string tmp = path_ + ".tmp";
        {
            // The enclosing block closes the stream before the rename.
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << file_.Write();
            if (!f.good()) {
                message = "replay: cannot write " + path_;
                return 2;
            }
        }
        std::error_code ec;
        // Replaces an existing recording of that name; failure comes back in `ec` instead of as an
        // exception.
        fs::rename(tmp, path_, ec);
        if (ec) {
            message = "replay: cannot write " + path_ + ": " + ec.message();
            return 2;
        }
        message =
            "replay: recorded " + file_.scene + " (" + describe(file_.result) + ") to " + path_;
        return 0;
    }
    const ReplayResult& want = file_.result;
    // Counts and outcome must match exactly, but the position may be off by less than 0.001 in
    // straight distance.
    const bool same = played_.outcome == want.outcome && played_.xp == want.xp &&
                      played_.stars == want.stars && played_.frames == want.frames &&
                      (played_.position - want.position).magnitude() < 1e-3f;
    if (same) {
        message = "replay: same result (" + describe(played_) + ")";
        return 0;
    }
    message =
        "replay: a different result: recorded " + describe(want) + "; played " + describe(played_);
    return 1;
}

} // namespace trainsim
