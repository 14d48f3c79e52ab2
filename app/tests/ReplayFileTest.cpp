// The replay file format: what is written reads back the same, and a malformed or hostile
// file is refused with the line it failed on, never crashing or allocating without bound.
#include "app/Replay.h"

#include <gtest/gtest.h>

using trainsim::ReplayFile;
using Kind = engine::InputEvent::Kind;

namespace {

ReplayFile Sample() {
    ReplayFile f;
    f.version = "trainsim 1.0.0";
    f.scene = "Level3";
    f.contentHash = "0123456789abcdef";
    f.train = 4;
    f.width = 1280;
    f.height = 720;
    f.fps = 0;
    f.result = {"LevelComplete", 760, 3, {178.764923f, 1.9996165f, -1965.57886f}, 3};
    auto input = [](uint32_t frame, Kind k, int id, bool down, engine::Vector2 p) {
        ReplayFile::Event e;
        e.frame = frame;
        e.event.kind = k;
        e.event.id = id;
        e.event.down = down;
        e.event.pos = p;
        return e;
    };
    f.events.push_back(input(0, Kind::TouchDown, 0, true, {640.25f, 120.5f}));
    f.events.push_back(input(1, Kind::TouchMove, 0, true, {641.f, 121.f}));
    f.events.push_back(input(1, Kind::TouchUp, 0, false, {}));
    f.events.push_back(input(2, Kind::Key, 119, true, {}));
    f.events.push_back(input(2, Kind::Pointer, 0, false, {10.f, 20.f}));
    f.events.push_back(input(2, Kind::PadConnect, 0, true, {}));
    f.events.push_back(input(2, Kind::PadButton, 6, true, {}));
    f.events.push_back(input(2, Kind::PadAxis, 5, false, {0.625f, 0}));
    ReplayFile::Event slider;
    slider.frame = 2;
    slider.action = 's';
    slider.value = 0.75f;
    slider.path = "Canvas/HUD/Accel Slider"; // a space in a name
    f.events.push_back(slider);
    ReplayFile::Event press = slider;
    press.action = 'P';
    press.pointer = 101;
    press.path = "Canvas/HUD/Horn";
    f.events.push_back(press);
    ReplayFile::Event msg;
    msg.frame = 3;
    msg.action = 'M';
    msg.method = "ShowDoorButton";
    msg.path = "GameManager";
    f.events.push_back(msg);
    ReplayFile::Event turn = msg;
    turn.action = 'B';
    turn.method = "turnLeft";
    turn.value = 1;
    f.events.push_back(turn);
    f.frameTimes = {0.016, 0.0171234567891234, 0.02};
    return f;
}

} // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
    const ReplayFile f = Sample();
    ReplayFile g;
    std::string error;
    ASSERT_TRUE(ReplayFile::Parse(f.Write(), g, error)) << error;
    EXPECT_EQ(g.Write(), f.Write());
    EXPECT_EQ(g.frameTimes, f.frameTimes) << "frame times round-trip to the bit";
    EXPECT_EQ(g.events[8].path, "Canvas/HUD/Accel Slider");
    EXPECT_EQ(g.result.position.z, f.result.position.z);
    // Carriage returns (a file edited on another system) read the same.
    std::string crlf;
    for (char c : f.Write()) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    ASSERT_TRUE(ReplayFile::Parse(crlf, g, error)) << error;
    EXPECT_EQ(g.Write(), f.Write());
}

TEST(ReplayFile, MalformedFilesAreRefusedWithTheirLine) {
    const std::string good = Sample().Write();
    auto with = [&](std::string from, std::string to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string line; // the start of the message
    } cases[] = {
        {"", "line 0"},
        {"hello\n", "line 1"},
        {with("scene Level3", "scene ../../etc"), "line 3"},
        {with("scene Level3", "scene LevelSelection"), "line 3"},
        {with("train 4", "train 9"), "line 4"},
        {with("screen 1280 720", "screen 1280 0"), "line 5"},
        {with("fps 0", "fps -1"), "line 6"},
        {with("content 0123456789abcdef", "content xyz"), "line 7"},
        {with(" 760 3 ", " 760 7 "), "line 8"}, // stars beyond 3
        {with("178.764923", "nan"), "line 8"},
        {with("178.764923", "1e300"), "line 8"},
        {with("result 3 ", "result 99999999999 "), "line 8"},
        {with("events 12", "events 99999999999"), "line 9"},
        {with("events 12", "events 13"), "line 22"}, // one event short: reads "times" as one
        {with("3 B turnLeft 1 ", "3 B turnLeft 2 "), "line 21"}, // a flag is 0 or 1
        {with("0 d 0 640.25", "5 d 0 640.25"), "line 10"},       // beyond the recorded frames
        {with("2 k 119 1", "0 k 119 1"), "line 13"},             // frames out of order
        {with("0 d 0 640.25", "0 d 11 640.25"), "line 10"},      // no finger 11
        {with("2 k 119 1", "2 k 5000 1"), "line 13"},            // no such key
        {with("2 b 6 1", "2 b 99 1"), "line 16"},                // no such pad button
        {with("2 a 5 0.625", "2 a 5 7"), "line 17"},             // an axis beyond its range
        {with("2 s 0.75 ", "2 s 0.75"), "line 18"},              // a slider without its object
        {with("times 3", "times 2"), "line 22"},
        {with("0.02\nend", "-0.02\nend"), "line 25"},
        {good.substr(0, good.size() - 4), "line 25"}, // no "end"
    };
    for (const Case& c : cases) {
        ReplayFile out;
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(c.text, out, error)) << c.text;
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << "got: " << error;
    }
}
