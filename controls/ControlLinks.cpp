/*
 * Finds the level controller and the cab camera by scene lookup, and tests whether a press lands
 * on a named cab control. A caller picks the camera with CabPressCamera and hands it to
 * PointerHits, which casts a ray through the pointer. No result is kept here, so each lookup
 * searches again.
 */
#include "controls/ControlLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "levelrun/TrainController.h"

using namespace engine;

TrainController* ControlLinks::GameManagerController() {
    GameObject* gm = GameObject::Find("GameManager");
    return gm ? gm->GetComponent<TrainController>() : nullptr;
}

Camera* ControlLinks::DriverCamera() {
    GameObject* g = GameObject::FindWithTag("DriverCam");
    return g ? g->GetComponent<Camera>() : nullptr;
}

Camera* ControlLinks::CabPressCamera(const Camera* cab, const TrainController* tc) {
    if (tc && tc->CurCamView == CamView::cabinView) return Camera::main();
    return const_cast<Camera*>(cab);
}

bool ControlLinks::PointerHits(const Camera* cam, const std::string& name) {
    if (!cam) return false;
    RaycastHit hit;
    // Trigger volumes are not solid: a platform's stop-zone boxes around the cab must not hide
    // the lever or the handle from the finger.
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit, Mathf::Infinity,
                          Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
        return false;
    // Only the nearest solid hit counts, so another collider in front of the control blocks the
    // press.
    return hit.collider && hit.collider->gameObject() && hit.collider->gameObject()->name == name;
}
