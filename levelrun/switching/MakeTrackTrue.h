#pragma once
// Sets a pair of alternative track pieces when enabled: the mesh collider of `OldTrackLeft` on,
// that of `NewTrackLeft` off. A piece without a mesh collider is left as it is.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MakeTrackTrue : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> OldTrackLeft; ///< its mesh collider is enabled
    engine::Ref<engine::GameObject> NewTrackLeft; ///< its mesh collider is disabled

    void OnEnable() override;
};
