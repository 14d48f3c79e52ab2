/*
 * Syncs the RectTransform of one object; null is accepted.
 */
#include "frontend/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void SyncLayout(engine::GameObject* go) {
    if (!go) return;
    if (auto* r = go->GetComponent<engine::RectTransform>()) r->Sync();
}
