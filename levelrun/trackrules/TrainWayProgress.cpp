#include "levelrun/trackrules/TrainWayProgress.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

#include <string>

using namespace engine;

namespace {
/// The stand of a way point: its CamRef, or its first child before the way point has started.
Transform* Stand(const WayPoint* wp) {
    if (!wp) return nullptr;
    if (Transform* t = wp->CamRef.live()) return t;
    return wp->transform()->childCount() > 0 ? wp->transform()->GetChild(0) : nullptr;
}
} // namespace

void TrainWayProgress::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    curPoint = 0;
    // The container lists its stands when it starts, which may come after this.
    pending_ = !PlaceCamera(0) && WC && WayCamera;
}

void TrainWayProgress::Update() {
    if (!pending_) return;
    if (!WC || !WayCamera) {
        pending_ = false;
        return;
    }
    if (!WC->WayPoints.empty()) {
        pending_ = false;
        if (!PlaceCamera(curPoint))
            Log::Warning("TrainWayProgress: way point " + std::to_string(curPoint) + " of '" +
                         WC->gameObject()->name + "' has no camera stand (a child object)");
    }
}

void TrainWayProgress::OnTriggerEnter(Collider& other) {
    const WayPoint* wp =
        other.gameObject() ? other.gameObject()->GetComponent<WayPoint>() : nullptr;
    if (!wp) return;
    curPoint = wp->wpIndex;
    pending_ = false;
    if (PlaceCamera(curPoint)) return;
    // A way point outside the container's list (or before the container has started) still
    // knows its own stand.
    if (GameObject* cam = WayCamera.live())
        if (Transform* stand = Stand(wp)) cam->transform()->setPosition(stand->position());
}

bool TrainWayProgress::PlaceCamera(int index) {
    GameObject* cam = WayCamera.live();
    WayPointContainer* wc = WC.live();
    if (!cam || !wc || index < 0 || index >= static_cast<int>(wc->WayPoints.size())) return false;
    Transform* stand = Stand(wc->WayPoints[static_cast<size_t>(index)].live());
    if (!stand) return false;
    cam->transform()->setPosition(stand->position());
    return true;
}

ENGINE_REGISTER_TYPE(TrainWayProgress, engine::Behaviour) {
    type.field("curPoint", &TrainWayProgress::curPoint)
        .field("TotalPoints", &TrainWayProgress::TotalPoints)
        .field("WayCamera", &TrainWayProgress::WayCamera)
        .field("WC", &TrainWayProgress::WC);
}
