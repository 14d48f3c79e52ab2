#pragma once
// A sound clip: 16-bit PCM samples loaded from a WAV file in the content folder.
//
// Clips are assets, loaded by name through Assets::Load<AudioClip>("sounds/horn"): the name is
// a content-relative path without the ".wav" extension; a bare name ("BRAKE") is also looked
// for under "sounds/". The asset database owns clips; sources hold them through Ref. Loading
// accepts PCM WAV (8 or 16 bit, or 32-bit float) with one or two channels; anything else logs
// one error naming the file and what is wrong, and the clip reads as null.
#include "engine/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Decoded PCM sound data (an asset). Immutable once loaded.
class AudioClip : public Asset {
  public:
    ~AudioClip() override;

    /// Interleaved signed 16-bit samples (`channels` per frame).
    std::vector<int16_t> data;
    int channels = 1;
    /// Sample frames per second.
    int frequency = 22050;

    /// Sample frames in the clip.
    int samples() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }
    /// Duration in seconds.
    float length() const {
        return frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency) : 0;
    }

    /// Decodes a WAV file image. On failure returns null and sets `error` to one line that
    /// names `label` (the file) and the problem.
    static std::shared_ptr<AudioClip> FromWav(const std::string& bytes, const std::string& label,
                                              std::string& error);
    /// A clip made in code (tests, generated sounds): mono samples at `frequency`.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> mono,
                                             int frequency);
};

/// Writes a mono 16-bit PCM WAV file image (used by the sound generator and tests).
std::string EncodeWav(const std::vector<int16_t>& mono, int frequency);

} // namespace engine
