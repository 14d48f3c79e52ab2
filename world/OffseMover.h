#pragma once
// Scrolls the main texture of its renderer's own material sideways: the offset is
// (elapsed game time x scrollSpeed, 0) every frame.
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

/// Scrolling texture (see file comment).
class OffseMover : public engine::Behaviour {
  public:
    /// Texture widths per second (negative scrolls towards -u).
    float scrollSpeed = -0.5f;
    /// The object's renderer, taken when it starts.
    engine::Ref<engine::MeshRenderer> rend;

    void Start() override;
    void Update() override;
};
