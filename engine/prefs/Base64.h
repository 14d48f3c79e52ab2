#pragma once
// Standard Base64 (RFC 4648: the alphabet with "+" and "/", "=" padding, no line breaks).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Base64 text to and from bytes.
struct Base64 {
    /// The padded Base64 text of `bytes` (4 characters per started group of 3 bytes).
    static std::string Encode(std::span<const uint8_t> bytes);
    /// Decodes padded Base64 text into `out` (replacing its contents). Strict: any character
    /// outside the alphabet (whitespace included), a length that is not a multiple of 4,
    /// misplaced padding or non-zero bits after the last byte make it return false, with `out`
    /// left empty. The empty text decodes to no bytes.
    static bool Decode(std::string_view text, std::vector<uint8_t>& out);
};

} // namespace engine
