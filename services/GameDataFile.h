#pragma once
// The game-data document's forms.
//
// File form ("GameData.dat"): the binary serialization format of one class record, MS-NRBF:
// the serialization header, the library record, one ClassWithMembersAndTypes record "GameData"
// with the members isPromoCodeApplied (Boolean), isRated (Boolean), miniMoregames (a string
// array, or null) and miniMoregamesVersion (Int32) in that order, the array's record with its
// strings, and the message end. This reader and writer handle that record and nothing else:
// anything else in the file (another class, other members, other records, a file over
// kMaxBytes, trailing bytes) is refused, never guessed at.
//
// Text form: a JSON object keyed by the field names (what loading parses and the cloud copy
// holds).
#include "services/GameData.h"

#include <string>
#include <string_view>

namespace GameDataFile {

/// Largest file accepted, and the most strings in the list.
inline constexpr size_t kMaxBytes = 64 * 1024;
inline constexpr int kMaxStrings = 256;

std::string Encode(const GameData& d);
/// False with `error` naming the first fault; `out` is then unchanged.
bool Decode(std::string_view bytes, GameData& out, std::string& error);

/// The JSON text form.
std::string ToText(const GameData& d);
/// Parses the text form: a JSON object; absent keys leave start values, values of the wrong
/// kind are refused (false with `error`).
bool FromText(std::string_view text, GameData& out, std::string& error);

/// Writes `bytes` to `path` through a temporary file in the same folder and a rename, so a
/// crash leaves either the old file or the new one, never half of one.
bool WriteAtomic(const std::string& path, const std::string& bytes, std::string& error);

} // namespace GameDataFile
