#include "world/OffseMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

using namespace engine;

void OffseMover::Start() {
    rend = Ref<MeshRenderer>(GetComponent<MeshRenderer>());
    // The renderer's own copy is made here, not in the first frame's update.
    if (MeshRenderer* r = rend.live()) r->material();
}

void OffseMover::Update() {
    if (MeshRenderer* r = rend.live())
        r->material()->mainTextureOffset = Vector2(Time::time() * scrollSpeed, 0.0f);
}

ENGINE_REGISTER_TYPE(OffseMover, engine::Behaviour) {
    type.field("scrollSpeed", &OffseMover::scrollSpeed).field("rend", &OffseMover::rend);
}
