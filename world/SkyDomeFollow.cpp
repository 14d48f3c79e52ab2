/*
 * Copies the main camera's x and z to its own object in LateUpdate, writing only when they differ
 * and doing nothing while there is no main camera.
 */
#include "world/SkyDomeFollow.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void SkyDomeFollow::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vector3 eye = cam->transform()->position();
    engine::Transform* t = transform();
    const engine::Vector3 p = t->position();
    if (p.x != eye.x || p.z != eye.z) t->setPosition({eye.x, p.y, eye.z});
}

ENGINE_REGISTER_TYPE(SkyDomeFollow, engine::Behaviour) {
    (void)type;
}
