// Fuzz entry: the base server document. Any text must parse or be refused, never crash, and a
// parsed document must survive its own JSON text unchanged.
#include "services/ServerDocuments.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::vector<std::string> warnings;
    auto doc = ServerDocuments::ParseBaseData(
        std::string_view(reinterpret_cast<const char*>(data), size), error, &warnings);
    if (!doc) return 0;
    const std::string text = ServerDocuments::ToJson(*doc);
    auto again = ServerDocuments::ParseBaseData(text, error);
    if (!again || ServerDocuments::ToJson(*again) != text) std::abort();
    return 0;
}
