#pragma once
// Replays: a level drive recorded as its inputs, to watch again or to reproduce a fault.
//
// A replay file is plain text (docs/replays.md): a header naming the game version, the level
// scene, the selected train, the screen size, the frame rate and a hash of the level's content,
// then every input injection (touches, keys, pointer) tagged with its frame counted from the
// frame the level scene became active, the frame times when they were not fixed (a window),
// and the result the drive reached: the scene it ended in, XP, stars, the train's final
// position and the frame count.
//
// Recording (`trainsim --record FILE`, in a window or headless) starts when a level scene
// ("Level" + number) becomes active and ends when another scene replaces it (normally
// "LevelComplete" or "LevelFail"). Playing (`trainsim --replay FILE`) refuses a file made by
// another version or for changed content, loads the level with the recorded train and screen,
// injects the inputs at their frames and compares the result with the recorded one.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
namespace autopilot {
struct HandAction;
}
class TrainController;

namespace trainsim {

/// How a drive ended.
struct ReplayResult {
    std::string outcome;      ///< the scene that replaced the level ("LevelComplete", ...)
    int xp = 0;               ///< TrainController's TotalXP at the end
    int stars = 0;            ///< its LevelStars (0 after a failure)
    engine::Vector3 position; ///< the selected train's last position, metres
    uint32_t frames = 0;      ///< frames the level ran
};

/// The contents of a replay file.
struct ReplayFile {
    std::string version;     ///< the game version that recorded it
    std::string scene;       ///< the level scene, "Level" + number
    std::string contentHash; ///< ReplayContent::Hash(scene) when recorded
    int train = 1;           ///< the stored `SelTrain`
    int width = 1280, height = 800;
    int fps = 60; ///< fixed frame rate, or 0 when frameTimes holds every frame's time
    /// An input injection, or (`action` set) something the autopilot did to a control
    /// directly, as its hands: set a slider, press or release a pointer on an object, click a
    /// button, send a message.
    struct Event {
        uint32_t frame = 0;
        engine::InputEvent event;
        char action = 0;  ///< 0 input; 's' slider, 'P' press, 'R' release, 'c' click, 'M' message,
                          ///< 'B' message with a boolean (`value` 0 or 1)
        float value = 0;  ///< 's': the value
        int pointer = 0;  ///< 'P', 'R': the pointer id
        std::string path; ///< the object ('s', 'P', 'c', 'M'), as ObjectPath::Of writes it
        std::string method; ///< 'M', 'B'
    };
    std::vector<Event> events;      ///< in injection order
    std::vector<double> frameTimes; ///< seconds per frame (fps == 0 only)
    ReplayResult result;

    std::string Write() const;
    /// Reads a replay file's text. False with `error` (naming the line) for anything malformed;
    /// sizes are capped (kMaxEvents, kMaxFrames), so a hostile file cannot exhaust memory.
    static bool Parse(std::string_view text, ReplayFile& out, std::string& error);
    static constexpr size_t kMaxEvents = 4'000'000;
    static constexpr uint32_t kMaxFrames = 2'000'000; // over nine hours at 60 frames a second
};

/// What a replay is checked against.
struct ReplayContent {
    /// The game version ("trainsim 1.0.0").
    static std::string Version();
    /// A 64-bit FNV-1a hash (16 hex digits) of the files the level is built from: its route
    /// or scene file, the objectives table and every prefab. Empty when the level has no file.
    static std::string Hash(const std::string& scene);
};

/// A recording or a playback in progress. It is an engine System: at the end of every frame it
/// notices the level starting and ending and, when playing, injects the inputs recorded for
/// that frame (they are consumed at the next frame's input sampling, as the originals were).
/// A loop whose frame times vary (the window) passes each through FrameTime(), which records
/// it, or replaces it with the recorded one when playing.
class ReplaySession : public engine::System {
  public:
    /// Records the next level driven into `path` (written by Finish()).
    static std::unique_ptr<ReplaySession> Record(std::string path, int fps);
    /// Plays `file` back; its level must be loaded by the caller (Start() says which).
    static std::unique_ptr<ReplaySession> Play(ReplayFile file);
    ~ReplaySession();

    bool playing() const { return playing_; }
    const ReplayFile& file() const { return file_; }
    /// The frame time to step: the recorded one when playing (1/fps for a fixed-rate file),
    /// `realDt` otherwise (and remembered while recording a level).
    double FrameTime(double realDt);
    /// The drive is over (the level ended, or a playback ran all its recorded frames).
    bool finished() const { return finished_; }
    void OnEndFrame() override;
    /// Recording: writes the file; playing: compares the results. Fills `message` with one
    /// line for the user and returns the exit status (0 same/written, 1 different, 2 error).
    int Finish(std::string& message);

  private:
    ReplaySession() = default;
    static void OnInput(const engine::InputEvent& e, void* self);
    static void OnHand(const autopilot::HandAction& a);
    void Add(ReplayFile::Event ev);
    static void Apply(const ReplayFile::Event& ev);
    void Begin(const std::string& scene);
    void End(const std::string& outcome);
    uint32_t RelativeFrame() const;

    bool playing_ = false;
    bool started_ = false;
    bool finished_ = false;
    std::string path_;
    ReplayFile file_;
    ReplayResult played_;
    uint64_t startFrame_ = 0;
    size_t next_ = 0; ///< playing: the next event to inject
    engine::Ref<engine::GameObject> train_;
    /// The level's controller, held so that its XP and stars stay readable after the level
    /// scene has gone (the result screens read it the same way).
    engine::Ref<TrainController> controller_;
    std::vector<ReplayFile::Event> pending_; ///< recording: injections before the level began
};

} // namespace trainsim
