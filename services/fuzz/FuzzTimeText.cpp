// Fuzz entry: the time service's text. Accepted texts must name a real date-time that reads
// back the same through its ISO form.
#include "services/TimeText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double t = 0;
    if (!TimeText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), t)) return 0;
    double back = -1;
    if (!TimeText::ParseIso(TimeText::Format(t), back) || back != t) std::abort();
    return 0;
}
