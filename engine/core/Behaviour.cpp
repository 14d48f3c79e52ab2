/*
 * Gives components access to their object and drives a behaviour's enabling, delayed calls and
 * routines. Delayed calls and routines are queued in the shared World, tagged with the behaviour
 * that owns them, and cancelling or stopping looks them up by that owner. Enabling joins the
 * World's update list before OnEnable runs, and disabling leaves it before OnDisable.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/World.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && alive();
}

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // On an inactive or destroyed object the flag is stored and no hook runs.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    auto& w = World::Get();
    if (e) {
        // Awake runs once, at the first enabling on an active object. The flag is set before the
        // call so that a nested setEnabled cannot run it twice.
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Awake may itself have disabled this behaviour, or switched it off and on again so that
        // OnEnable has already run. enableNotified_ keeps OnEnable and OnDisable in pairs.
        if (!enabled_ || enableNotified_) return;
        enableNotified_ = true;
        w.AddToUpdate(this);
        OnEnable();
    } else if (enableNotified_) {
        enableNotified_ = false;
        w.RemoveFromUpdate(this);
        OnDisable();
    }
}

void Behaviour::Invoke(std::string_view method, float delay) {
    auto& w = World::Get();
    // The due time is absolute: at time 10 a delay of 2 gives 12. The -1 stands for no repeat.
    w.invokes.push_back({this, std::string(method), w.time + delay, -1.0f, false});
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeat) {
    auto& w = World::Get();
    if (repeat <= 0.0f) {
        Log::Error("InvokeRepeating '" + std::string(method) +
                   "': the repeat rate must be above 0; calling it once");
        repeat = -1.0f;
    }
    w.invokes.push_back({this, std::string(method), w.time + delay, repeat, false});
}

void Behaviour::CancelInvoke() {
    World::Get().CancelInvokesOf(this);
}

void Behaviour::CancelInvoke(std::string_view method) {
    // Entries are marked and left in the list; IsInvoking skips marked ones.
    for (auto& e : World::Get().invokes)
        if (e.target == this && e.method == method) e.cancelled = true;
}

bool Behaviour::IsInvoking() const {
    for (auto& e : World::Get().invokes)
        if (e.target == this && !e.cancelled) return true;
    return false;
}

bool Behaviour::IsInvoking(std::string_view method) const {
    for (auto& e : World::Get().invokes)
        if (e.target == this && !e.cancelled && e.method == method) return true;
    return false;
}

RoutineHandle Behaviour::StartCoroutine(Routine&& r) {
    // release() hands the coroutine frame to this method, so the early exit below has to destroy
    // it.
    Routine::Handle h = r.release();
    if (!h) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        Log::Warning("StartCoroutine on '" + (gameObject_ ? gameObject_->name : std::string("?")) +
                     "': the object is inactive, so the routine does not run");
        h.destroy();
        return {};
    }
    auto& w = World::Get();
    auto st = std::make_shared<RoutineState>();
    st->handle = h;
    st->owner = this;
    st->ownerId = instanceId();
    // The promise holds a plain pointer to the state, while the World's list and the returned
    // handle share ownership of it.
    h.promise().state = st.get();
    w.routines.push_back(st);
    // Run synchronously up to the first wait, as callers expect.
    RoutineState* prev = w.resuming;
    // A routine's body can start another routine. Saving and restoring the previous value makes
    // the outer one current again afterwards.
    w.resuming = st.get();
    h.resume();
    w.resuming = prev;
    // A routine that ends without waiting is finished here, and the caller still gets a handle to
    // its state.
    if (h.done() || st->done) w.FinishRoutine(st.get());
    return RoutineHandle(st);
}

RoutineHandle Behaviour::StartCoroutine(std::string_view method) {
    const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
    if (!m || !m->returnsRoutine) {
        Log::Error("StartCoroutine: '" + std::string(method) + "' is not a routine registered on " +
                   (type_ ? type_->name : std::string("this behaviour")));
        return {};
    }
    auto& w = World::Get();
    // The new routine is recognised by its place in the list. It is queued before its body runs,
    // so routines it starts itself come after this index. If the list has not grown, for example
    // because the object is inactive, the result is an empty handle.
    size_t before = w.routines.size();
    m->invoke(this, {});
    if (w.routines.size() > before) {
        auto st = w.routines[before];
        // StopCoroutine(method) matches on this name, which the overload taking a Routine does not
        // set.
        st->methodName = std::string(method);
        return RoutineHandle(st);
    }
    return {};
}

void Behaviour::StopCoroutine(const RoutineHandle& h) {
    // A handle to another behaviour's routine is ignored, as is an empty one.
    if (h.state() && h.state()->owner == this) World::Get().FinishRoutine(h.state().get());
}

void Behaviour::StopCoroutine(std::string_view method) {
    for (auto& st : World::Get().routines)
        if (st->owner == this && !st->done && st->methodName == method)
            World::Get().FinishRoutine(st.get());
}

void Behaviour::StopAllCoroutines() {
    World::Get().StopRoutinesOf(this);
}

} // namespace engine
