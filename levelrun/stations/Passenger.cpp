/*
 * Moves a figure along way points with a tween and drives its animator to match. Awake stores the
 * start pose and way points that the later messages rely on. Reposition shows the figure again at
 * that pose, StepIn walks it aboard and the tween's end hides it, and StepOut shows it once more
 * for the way out.
 */
#include "levelrun/stations/Passenger.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "levelrun/TrainController.h"

using namespace engine;

namespace {
// Keeps the child order, which becomes the walking order; an unset group gives an empty path.
std::vector<Ref<Transform>> ChildrenOf(const Ref<Transform>& group) {
    std::vector<Ref<Transform>> out;
    if (!group) return out;
    for (int i = 0; i < group->childCount(); ++i)
        out.emplace_back(group->GetChild(i));
    return out;
}
} // namespace

void Passenger::Awake() {
    initPosition = transform()->localPosition();
    initRotaion = transform()->localEulerAngles();
    Path = ChildrenOf(PathGroup);
    stepOutPath = ChildrenOf(outPathGroup);
    if (Child) Anim = Ref<Animator>(Child->GetComponent<Animator>());
    // A train placed after the level's first second already has its passengers on board.
    TrainController* tc = TrainController::instance.live();
    if (tc && tc->GameStarted) HideChild();
}

void Passenger::Walk(int curAnim) {
    if (!Anim) return;
    // The integer is set before the trigger, so the transition already sees the new value. The
    // walks pass 1, Reposition passes 0.
    Anim->SetInteger("CurAnim", curAnim);
    Anim->SetTrigger("Transit");
}

void Passenger::MoveAlong(const std::vector<Ref<Transform>>& path, float time, float delay) {
    std::vector<Transform*> points;
    points.reserve(path.size());
    for (const auto& p : path)
        if (p) points.push_back(p.get());
    // With no usable point no tween starts, so its HideChild callback does not come either.
    if (points.empty()) return;
    Tween::MoveAlongPath(gameObject(), std::span<Transform* const>(points.data(), points.size()),
                         time, {.delay = delay, .orientToPath = true, .onComplete = "HideChild"});
}

// Does not show the figure itself, so Reposition must come first after an earlier walk has hidden
// it. The door button appears at 2 s, well before the walk ends at 10.6 s.
void Passenger::StepIn() {
    Walk(1);
    MoveAlong(Path, 10.0f, 0.6f);
    Invoke("showClose", 2.0f);
    Invoke("triggerAnim", 1.0f);
}

void Passenger::showClose() {
    TrainController* tc = TrainController::instance.live();
    if (!tc) return;
    tc->DoorCanbeClosed = true;
    tc->ShowDoorButton();
}

void Passenger::triggerAnim() {}

void Passenger::StepOut() {
    if (Child) Child->SetActive(true);
    Walk(1);
    // Placed before the tween's delay, so the figure waits at the first point; with the default
    // delay of 1 s the walk ends after 13 s.
    if (!stepOutPath.empty() && stepOutPath[0])
        transform()->setPosition(stepOutPath[0]->position());
    MoveAlong(stepOutPath, 12.0f, StepoutDelay);
}

void Passenger::Reposition() {
    // A walk still under way would carry the figure off its start pose again; it ends here.
    Tween::Stop(gameObject());
    Walk(0);
    // The pose is local, so it stays right relative to the train wherever that has moved.
    transform()->setLocalPosition(initPosition);
    transform()->setLocalEulerAngles(initRotaion);
    if (Child) Child->SetActive(true);
}

void Passenger::HideChild() {
    if (Child) Child->SetActive(false);
}

// "HideChild", "showClose" and "triggerAnim" are also used as strings above, so a rename must
// change both places.
ENGINE_REGISTER_TYPE(Passenger, engine::Behaviour) {
    type.field("PathGroup", &Passenger::PathGroup)
        .field("outPathGroup", &Passenger::outPathGroup)
        .field("Path", &Passenger::Path)
        .field("stepOutPath", &Passenger::stepOutPath)
        .field("initPosition", &Passenger::initPosition)
        .field("initRotaion", &Passenger::initRotaion)
        .field("Child", &Passenger::Child)
        .field("StepoutDelay", &Passenger::StepoutDelay)
        .field("Anim", &Passenger::Anim)
        .method("StepIn", &Passenger::StepIn)
        .method("StepOut", &Passenger::StepOut)
        .method("Reposition", &Passenger::Reposition)
        .method("HideChild", &Passenger::HideChild)
        .method("showClose", &Passenger::showClose)
        .method("triggerAnim", &Passenger::triggerAnim);
}
