#pragma once
// Synthesises the game's sound clips (horn, brake squeal, crash, engine idle and moving, the
// "BRAKE" alert, menu and in-game music, button click) as mono 16-bit samples at 22050 Hz.
// Deterministic: the same build gives the same samples, so the generated files in
// content/sounds can be checked against a fresh run.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;

/// One generated clip: its file name under content/sounds (without ".wav") and its samples.
struct Sound {
    std::string name;
    std::vector<int16_t> samples;
    bool loop = false; // written so that the end joins the start without a click
};

/// Every clip the game ships, in a fixed order.
std::vector<Sound> GenerateAll();

} // namespace soundgen
