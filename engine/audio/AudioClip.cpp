/*
 * Decodes WAV bytes into clips of interleaved 16-bit samples and encodes mono samples back to WAV.
 * A loader registered during static initialization resolves a clip name to a file, reads it and
 * hands the bytes to FromWav. FromWav reports problems through its error string, and the loader
 * logs them and returns null. Create builds a clip from samples already in memory, without
 * decoding.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/internal/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"

#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// Assembling the value byte by byte works at unaligned addresses and on hosts of either byte
// order: 44 AC 00 00 in hex gives 44100.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Writes the low byte first, the order Le32 reads back.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// Tries the content folder first, then sounds/ for names without a slash: "BRAKE" becomes
// BRAKE.wav, then sounds/BRAKE.wav. The suffix test is case-sensitive. An empty result means that
// no file was found.
std::string ResolveFile(const std::string& name) {
    std::string rel = name;
    if (rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".wav") != 0) rel += ".wav";
    // Passing an error code makes a failed file query return false instead of throwing.
    std::error_code ec;
    std::string path = Paths::ContentFile(rel);
    if (std::filesystem::is_regular_file(path, ec)) return path;
    // Clips asked for by bare name ("BRAKE") live in the sounds folder.
    if (rel.find('/') == std::string::npos) {
        path = Paths::ContentFile("sounds/" + rel);
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

} // namespace

AudioClip::~AudioClip() {
    // The mixer reads the samples in place: no voice may go on reading them.
    AudioDevice::ForgetClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, const std::string& label,
                                              std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = label + ": not a WAV file (no RIFF/WAVE header); write it as PCM WAV";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    // Walks the chunks in whatever order they come and skips unknown ones. The loop condition
    // guarantees a full 8-byte chunk header, so the size read and the subtraction for avail stay
    // within the buffer.
    for (size_t off = 12; off + 8 <= n;) {
        const uint32_t size = Le32(p + off + 4);
        const unsigned char* body = p + off + 8;
        const size_t avail = n - off - 8;
        if (std::memcmp(p + off, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                error = label + ": the 'fmt ' chunk is truncated";
                return nullptr;
            }
            format = Le16(body);
            channels = Le16(body + 2);
            rate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
            // An extensible header holds the real format code at the start of its sub-format
            // field, 24 bytes into the chunk.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = Le16(body + 24);
        } else if (std::memcmp(p + off, "data", 4) == 0) {
            data = body;
            dataSize = std::min<size_t>(size, avail); // tolerate a short final chunk
        }
        // Leaving here before advancing keeps an oversized chunk length from moving off far beyond
        // the data. Chunks are padded to even length, hence the extra byte for odd sizes below.
        if (size > avail) break;
        off += 8 + size + (size & 1);
    }
    // Zero doubles as "not seen", so a chunk that declares format 0 is reported the same way.
    if (!format) {
        error = label + ": the WAV file has no 'fmt ' chunk";
        return nullptr;
    }
    if (!data) {
        error = label + ": the WAV file has no 'data' chunk";
        return nullptr;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        error = label + ": unsupported WAV encoding (format " + std::to_string(format) + ", " +
                std::to_string(bits) + " bit); use 8- or 16-bit PCM or 32-bit float";
        return nullptr;
    }
    if (channels < 1 || channels > 2) {
        error = label + ": " + std::to_string(channels) + " channels; use mono or stereo";
        return nullptr;
    }
    // The rate was converted from unsigned, so a huge value that turned negative is refused here
    // too.
    if (rate < 1000 || rate > 192000) {
        error = label + ": sample rate " + std::to_string(rate) + " Hz is out of range";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->frequency = rate;
    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    const size_t frameBytes = bytesPerSample * static_cast<size_t>(channels);
    // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo hold 2 whole frames
    // of 4 bytes, so count is 4 samples.
    const size_t count = dataSize / frameBytes * static_cast<size_t>(channels);
    clip->data.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * bytesPerSample;
        int16_t v;
        if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            v = static_cast<int16_t>((int(s[0]) - 128) << 8);
        } else if (bits == 16) {
            v = static_cast<int16_t>(Le16(s));
        } else {
            float f;
            // Going through an integer and memcpy handles unaligned data and byte order without
            // breaking aliasing rules.
            const uint32_t u = Le32(s);
            std::memcpy(&f, &u, 4);
            if (!(f >= -1.0f)) f = -1.0f; // also catches NaN
            if (f > 1.0f) f = 1.0f;
            // After the clamp, scaling by 32767 keeps both ends within int16_t: 1.0 gives 32767
            // and -1.0 gives -32767.
            v = static_cast<int16_t>(f * 32767.0f);
        }
        clip->data[i] = v;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> mono,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->data = std::move(mono);
    clip->channels = 1;
    clip->frequency = frequency;
    return clip;
}

// Writes a 44-byte header followed by the samples, in the 16-bit PCM form that FromWav accepts.
std::string EncodeWav(const std::vector<int16_t>& mono, int frequency) {
    std::string s;
    const auto dataBytes = static_cast<uint32_t>(mono.size() * 2);
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 1000 samples take 2000 data bytes, so it is
    // 2036 in a 2044-byte file.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1); // PCM
    Put16(s, 1); // mono
    Put32(s, static_cast<uint32_t>(frequency));
    // Byte rate, then bytes per frame and bits per sample; one mono 16-bit frame is 2 bytes, so
    // these must change together with the sample format.
    Put32(s, static_cast<uint32_t>(frequency) * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (int16_t v : mono)
        Put16(s, static_cast<uint16_t>(v));
    return s;
}

namespace {
// Clips load by name from the content folder.
const bool kLoaderRegistered = [] {
    // The enclosing lambda runs to initialize the constant, which is what registers the loader
    // without an explicit call.
    Assets::RegisterLoader(
        typeid(AudioClip), [](const std::string& name) -> std::shared_ptr<Asset> {
            const std::string path = ResolveFile(name);
            if (path.empty()) {
                Log::Error("audio clip '" + name + "': no file " + name +
                           ".wav in the content folder; add it or fix the clip name");
                return nullptr;
            }
            std::string bytes, error;
            if (!Paths::ReadFile(path, bytes)) {
                Log::Error("audio clip '" + name + "': cannot read " + path);
                return nullptr;
            }
            auto clip = AudioClip::FromWav(bytes, path, error);
            if (!clip) {
                Log::Error("audio clip '" + name + "': " + error);
                return nullptr;
            }
            // The clip keeps the name it was requested by, not the resolved path, which serves
            // only as the label in decoding errors.
            clip->name = name;
            return clip;
        });
    return true;
}();
} // namespace

ENGINE_REGISTER_TYPE(AudioClip, Asset) {
    // Length and sample count come from member functions, so they are exposed through getters,
    // unlike the plain fields below.
    type.property<float>("length", [](AudioClip& c) { return c.length(); });
    type.property<int>("samples", [](AudioClip& c) { return c.samples(); });
    type.field("channels", &AudioClip::channels);
    type.field("frequency", &AudioClip::frequency);
}

} // namespace engine
