/*
 * Turns an int array into tagged bytes and then Base64 text kept as one string setting, and reads
 * it back by the reverse steps. The encoding and decoding halves work on text alone and leave the
 * settings to SetIntArray and GetIntArray. Length and tag are checked before an element is read.
 */
#include "persistence/PrefsArray.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/Prefs.h"

std::string PrefsArray::EncodeIntArray(const std::vector<int>& values) {
    // The array {7} becomes the bytes 1, 7, 0, 0, 0; an empty array is the tag alone.
    std::vector<uint8_t> bytes(1 + 4 * values.size());
    bytes[0] = kInt32Tag;
    for (size_t i = 0; i < values.size(); ++i) {
        // Shifts of the unsigned value give little-endian bytes on any host.
        const auto v = static_cast<uint32_t>(values[i]);
        for (int b = 0; b < 4; ++b)
            bytes[1 + 4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    return engine::Base64::Encode(bytes);
}

bool PrefsArray::DecodeIntArray(std::string_view key, std::string_view text,
                                std::vector<int>& out) {
    // Cleared first, so every rejection leaves no old elements behind.
    out.clear();
    std::vector<uint8_t> bytes;
    // Text that is not Base64 is as unreadable as a wrong length, and is reported alike.
    if (!engine::Base64::Decode(text, bytes) || bytes.empty() || (bytes.size() - 1) % 4 != 0) {
        engine::Log::Error("Corrupt preference file for " + std::string(key));
        return false;
    }
    if (bytes[0] != kInt32Tag) {
        engine::Log::Error(std::string(key) + " is not a Int32 array");
        return false;
    }
    const size_t n = (bytes.size() - 1) / 4;
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= uint32_t{bytes[1 + 4 * i + b]} << (8 * b);
        // Four bytes of 255 come back as -1.
        out[i] = static_cast<int>(static_cast<int32_t>(v));
    }
    return true;
}

void PrefsArray::SetIntArray(std::string key, std::vector<int> values) {
    engine::Prefs::SetString(key, EncodeIntArray(values));
}

std::vector<int> PrefsArray::GetIntArray(std::string key) {
    std::vector<int> out;
    // An absent key returns here, so it logs no error.
    if (!engine::Prefs::HasKey(key)) return out;
    DecodeIntArray(key, engine::Prefs::GetStringView(key), out);
    return out;
}

ENGINE_REGISTER_TYPE(PrefsArray, void) {
    type.method("SetIntArray", &PrefsArray::SetIntArray)
        .method("GetIntArray", &PrefsArray::GetIntArray);
}
