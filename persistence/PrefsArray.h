#pragma once
// Integer arrays kept in the stored settings (used for the per-level star table "StarsSaved").
//
// Format: the value is a string holding the standard Base64 text of 1 + 4·n bytes: the element
// type tag 1 (32-bit integers, the only tag written or accepted), then each element as a 32-bit
// two's complement number, least significant byte first whatever the machine's byte order.
// The 50-element star table is therefore 201 bytes, 268 Base64 characters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Set and get integer arrays in the stored settings (static helpers; no state of their own).
class PrefsArray {
  public:
    /// Encodes `values` and stores the text under `key` as a string value (committed at once).
    static void SetIntArray(std::string key, std::vector<int> values);
    /// The elements stored under `key`; empty when the key is absent or its value is rejected.
    /// A rejected value is logged: "Corrupt preference file for " + key when the text is not
    /// Base64 or its length is not 1 + 4·n bytes, key + " is not a Int32 array" when the tag
    /// is not 1. The stored value itself is left as it is.
    static std::vector<int> GetIntArray(std::string key);

    /// The stored text of `values` (the Base64 of the tagged byte sequence).
    static std::string EncodeIntArray(const std::vector<int>& values);
    /// Decodes stored text into `out`; false (and `out` empty) when rejected, with the log line
    /// of GetIntArray naming `key`.
    static bool DecodeIntArray(std::string_view key, std::string_view text, std::vector<int>& out);

    /// The element-type tag of 32-bit integer arrays.
    static constexpr uint8_t kInt32Tag = 1;

  private:
    PrefsArray() = delete;
};
