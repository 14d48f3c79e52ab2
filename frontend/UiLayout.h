#pragma once
// Brings a UI element's Transform in step with its RectTransform before code reads or tweens
// its position: right after a scene loads, the layout has not run yet, so a Transform still
// holds its authored local values rather than where the anchors put it.
namespace engine {
class GameObject;
}

/// Runs the layout of `go` (and its parents) if it is a UI element; no-op otherwise.
void SyncLayout(engine::GameObject* go);
