#include "controls/ControlLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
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

bool ControlLinks::PointerHits(const Camera* cam, const std::string& name) {
    if (!cam) return false;
    RaycastHit hit;
    if (!Physics::RaycastFromScreen(*cam, Input::mousePosition(), hit)) return false;
    return hit.collider && hit.collider->gameObject() && hit.collider->gameObject()->name == name;
}
