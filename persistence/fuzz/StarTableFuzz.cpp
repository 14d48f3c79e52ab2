// The encoded integer array of the star table: any stored text decodes to elements or is
// rejected; whatever decodes encodes back to text that decodes to the same elements, and
// every element reads as a star count 0 to 3.
#include "engine/core/testing/FuzzSupport.h"
#include "persistence/PrefsArray.h"
#include "persistence/ProgressKeys.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    std::vector<int> values;
    if (!PrefsArray::DecodeIntArray("StarsSaved", fuzzsupport::Text(data, size), values)) {
        if (!values.empty()) std::abort();
        return 0;
    }
    std::vector<int> again;
    if (!PrefsArray::DecodeIntArray("StarsSaved", PrefsArray::EncodeIntArray(values), again) ||
        again != values)
        std::abort();
    for (int v : values) {
        const int stars = ProgressKeys::StarsOf(v);
        if (stars < 0 || stars > 3) std::abort();
    }
    return 0;
}
