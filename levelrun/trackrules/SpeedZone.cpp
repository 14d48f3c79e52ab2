/*
 * Writes a zone's limit onto its sign text once, and registers the zone types. A sign object that
 * is absent is accepted silently, while one without a TextMesh is logged.
 */
#include "levelrun/trackrules/SpeedZone.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextMesh.h"

#include <string>

using namespace engine;

void SpeedZone::OnEnable() {
    // A Limit changed after the first enable does not reach the sign text.
    if (shown_) return;
    shown_ = true;
    GameObject* go = SpeedText.live();
    if (!go) return;
    if (auto* mesh = go->GetComponent<TextMesh>())
        mesh->text = std::to_string(Limit);
    else
        Log::Warning("SpeedZone '" + gameObject()->name + "': SpeedText '" + go->name +
                     "' has no TextMesh; give it one to show the limit");
}

ENGINE_REGISTER_TYPE(SpeedZone, engine::Behaviour) {
    type.field("Limit", &SpeedZone::Limit)
        .field("SpeedText", &SpeedZone::SpeedText)
        .field("Board", &SpeedZone::Board);
}

ENGINE_REGISTER_TYPE(SpeedZones, engine::Behaviour) {}
