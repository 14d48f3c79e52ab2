#pragma once
// A fingerprint of the game's state: every object of the loaded scenes with its pose, flags and
// every registered field of its components, plus the frame count and scaled time. Two runs of
// the same script give the same hash when the game is deterministic.
#include <cstdint>
#include <string>

namespace trainsim {

class StateHash {
  public:
    /// 64-bit FNV-1a over the state's JSON text.
    static uint64_t Compute();
    static std::string Hex(uint64_t h);
};

} // namespace trainsim
