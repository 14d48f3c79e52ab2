/*
 * Sets an object's vertical scale once, at start, from the camera's view height and the sprite's
 * own height.
 */
#include "frontend/NewBehaviourScript.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

void NewBehaviourScript::Start() {
    // Reset first, so that the height below is measured at scale 1.
    transform()->setLocalScale({1, 1, 1});
    Camera* cam = Camera::main();
    if (!sr || !cam) return;
    const float h = sr->bounds().size().y;
    if (h <= 0) {
        Log::Warning("NewBehaviourScript on " + gameObject()->name +
                     ": the sprite has no height; give `sr` a renderer with a mesh");
        return;
    }
    // The view is twice orthographicSize high: size 5 and a sprite 4 high give 10 / 4 = 2.5.
    transform()->setLocalScale({1, 2.0f * cam->orthographicSize / h, 1});
}

ENGINE_REGISTER_TYPE(NewBehaviourScript, engine::Behaviour) {
    type.field("sr", &NewBehaviourScript::sr);
}
