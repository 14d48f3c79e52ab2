#pragma once
// Keeps a camera (a spot camera, say) aimed at the player train's engine body. It fetches the
// engine from the level controller's train, and fetches it again every frame until one exists,
// so a train placed anew at a save point is picked up.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class LookAt : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> Traget; ///< the aim point: the engine body's transform

    void Start() override;
    void Update() override;

  private:
    void Fetch();
};
