// The objectives table (levels/objectives.json), and the per-level reads the level controller
// and the map make from it.
#include "engine/core/testing/FuzzSupport.h"
#include "levelrun/ObjectivesTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    ObjectivesTable t;
    std::string error;
    if (ObjectivesTable::Parse(std::string(fuzzsupport::Text(data, size)), "levels/objectives.json",
                               t, error))
        for (int level = 0; level <= ObjectivesTable::kLevels + 1; ++level) {
            ObjectivesTable::At(t.maxXP, level, 0);
            ObjectivesTable::At(t.TotalTime, level, 0);
            ObjectivesTable::At(t.TotalStops, level, 0);
        }
    return 0;
}
