/*
 * Sets the direction anew each frame, since a turning parent would otherwise carry it round.
 */
#include "cameras/DummyLook.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void DummyLook::Update() {
    transform()->setForward(engine::Vector3::forward());
}

ENGINE_REGISTER_TYPE(DummyLook, engine::Behaviour) {}
