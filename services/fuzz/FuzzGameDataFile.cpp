// Fuzz entry: the game-data file. Any bytes must decode or be refused, never crash; a decoded
// record must encode to bytes that decode to the same record, and its text form must read back.
#include "services/GameDataFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameData d;
    std::string error;
    if (!GameDataFile::Decode(std::string_view(reinterpret_cast<const char*>(data), size), d,
                              error))
        return 0;
    GameData again, fromText;
    if (!GameDataFile::Decode(GameDataFile::Encode(d), again, error) || !(again == d)) std::abort();
    if (!GameDataFile::FromText(GameDataFile::ToText(d), fromText, error) || !(fromText == d))
        std::abort();
    return 0;
}
