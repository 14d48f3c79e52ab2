#include "engine/core/internal/World.h"

#include "engine/core/Asset.h"
#include "engine/core/FrameTiming.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

World& World::Get() {
    static World w;
    return w;
}

Scene* World::EnsureActiveScene() {
    if (!activeScene) {
        activeScene = std::make_unique<Scene>();
        activeScene->name = "Untitled";
        activeScene->loaded_ = true;
    }
    return activeScene.get();
}

// ---- update lists ----

void World::AddToUpdate(Behaviour* b) {
    if (b->updateSlot_ >= 0) return;
    b->updateSlot_ = static_cast<int>(updateList.size());
    updateList.push_back(b);
    if (!b->started_) pendingStart.push_back(b);
}

void World::RemoveFromUpdate(Behaviour* b) {
    // A behaviour leaving before its first update must not stay queued for Start: it may be
    // freed before the next pass.
    if (!b->started_)
        std::replace(pendingStart.begin(), pendingStart.end(), b, static_cast<Behaviour*>(nullptr));
    if (b->updateSlot_ < 0) return;
    updateList[b->updateSlot_] = nullptr;
    b->updateSlot_ = -1;
    compactPending = true;
}

void World::Compact() {
    if (!compactPending) return;
    compactPending = false;
    size_t j = 0;
    for (size_t i = 0; i < updateList.size(); ++i) {
        if (!updateList[i]) continue;
        updateList[j] = updateList[i];
        updateList[j]->updateSlot_ = static_cast<int>(j);
        ++j;
    }
    updateList.resize(j);
}

void World::RunPendingStarts() {
    // Start may enable more behaviours; they join this same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Behaviour* b = pendingStart[i];
        if (!b || b->started_ || b->updateSlot_ < 0) continue;
        b->started_ = true;
        b->Start();
    }
    pendingStart.clear();
}

// ---- activation ----

void World::ActivateComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
        }
        // Awake may have deactivated the object or disabled the behaviour.
        if (b->enabled_ && !b->enableNotified_ && b->gameObject_->activeInHierarchy_ &&
            !b->destroyed_) {
            b->enableNotified_ = true;
            AddToUpdate(b);
            b->OnEnable();
        }
    } else {
        c->awoken_ = true;
        c->OnActiveChanged(true);
    }
}

void World::DeactivateComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        StopRoutinesOf(b);
        if (b->enableNotified_) {
            b->enableNotified_ = false;
            RemoveFromUpdate(b);
            b->OnDisable();
        }
    } else if (c->awoken_) {
        c->OnActiveChanged(false);
    }
}

void World::Propagate(GameObject* go, bool parentActive) {
    bool now = parentActive && go->activeSelf_ && !go->destroyed_;
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (now)
            ActivateComponent(c);
        else
            DeactivateComponent(c);
        if (go->activeInHierarchy_ != now) return; // a hook flipped it back; that call finished
    }
    // Copy: hooks below may re-parent children.
    std::vector<Transform*> kids = go->transform_->children_;
    for (Transform* k : kids)
        if (k->parent_ == go->transform_) Propagate(k->gameObject(), go->activeInHierarchy_);
}

void World::WakeScene(Scene* s) {
    s->loaded_ = true;
    std::vector<GameObject*> roots = s->roots_;
    for (GameObject* r : roots)
        if (r->alive() && r->scene_ == s && !r->parentObject()) Propagate(r, true);
}

// ---- delayed calls ----

void World::CancelInvokesOf(Behaviour* b) {
    for (auto& e : invokes)
        if (e.target == b) e.cancelled = true;
}

void World::RunInvokes() {
    const double now = time + 1e-7; // float steps must not miss a due time by rounding
    for (size_t i = 0; i < invokes.size(); ++i) {
        if (invokes[i].cancelled || invokes[i].due > now) continue;
        Behaviour* b = invokes[i].target;
        // Held, not dropped, while the object is inactive.
        if (!b->gameObject_->activeInHierarchy_) continue;
        const MethodInfo* m = b->type_ ? b->type_->FindMethod(invokes[i].method) : nullptr;
        if (invokes[i].repeat > 0.0f)
            invokes[i].due += invokes[i].repeat;
        else
            invokes[i].cancelled = true;
        if (!m) {
            Log::Error("Invoke: '" + invokes[i].method + "' is not a method registered on " +
                       (b->type_ ? b->type_->name : std::string("this behaviour")) + " of '" +
                       b->gameObject_->name + "'");
            invokes[i].cancelled = true;
            continue;
        }
        m->invoke(b, {}); // may push new entries: no references kept across this call
    }
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- routines ----

void World::FinishRoutine(RoutineState* st) {
    st->done = true;
    st->condition = nullptr;
    st->waitingOn.reset();
    // A routine cannot free its own frame while it runs; RunRoutines or StartCoroutine
    // destroys it once control is back.
    if (st->handle && st != resuming) {
        st->handle.destroy();
        st->handle = {};
    }
}

void World::StopRoutinesOf(Behaviour* b) {
    for (size_t i = 0; i < routines.size(); ++i)
        if (routines[i]->owner == b && !routines[i]->done) FinishRoutine(routines[i].get());
}

void World::RunRoutines() {
    const double now = time + 1e-7, real = realtime + 1e-7;
    const size_t count = routines.size(); // routines started now first run next frame
    for (size_t i = 0; i < count; ++i) {
        RoutineState* st = routines[i].get();
        if (st->done) continue;
        bool ready = false;
        switch (st->wait) {
        case WaitKind::None:
            ready = true;
            break;
        case WaitKind::Scaled:
            ready = now >= st->resumeAt;
            break;
        case WaitKind::Real:
            ready = real >= st->resumeAt;
            break;
        case WaitKind::Frame:
            ready = frameCount > st->startedFrame;
            break;
        case WaitKind::Until:
            ready = st->condition && st->condition();
            break;
        case WaitKind::While:
            ready = !st->condition || !st->condition();
            break;
        case WaitKind::Routine:
            ready = !st->waitingOn || st->waitingOn->done;
            break;
        }
        if (!ready || st->done) continue;
        st->wait = WaitKind::None;
        st->condition = nullptr;
        st->waitingOn.reset();
        RoutineState* prev = resuming;
        resuming = st;
        st->handle.resume();
        resuming = prev;
        if (st->handle && st->handle.done()) st->done = true;
        if (st->done) FinishRoutine(st);
    }
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

// ---- destruction ----

static void ClearReferenceFields(Component* c) {
    // Breaks reference cycles between destroyed components so their memory can go once no
    // outside Ref holds them. Value fields stay readable.
    if (!c->type()) return;
    for (const FieldInfo* f : c->type()->fields()) {
        if (f->isStatic || !f->set) continue;
        bool isRef = f->type.kind == ValueKind::Object ||
                     (f->type.kind == ValueKind::List && f->type.element &&
                      f->type.element->kind == ValueKind::Object);
        if (isRef) f->set(c, Value());
    }
}

void World::DestroyComponentNow(Component* c) {
    if (!c->alive()) return;
    GameObject* go = c->gameObject_;
    if (go->activeInHierarchy_) DeactivateComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->awoken_) b->OnDestroy();
        CancelInvokesOf(b);
        StopRoutinesOf(b);
        RemoveFromUpdate(b);
    }
    c->OnRemoved();
    c->destroyed_ = true;
    ClearReferenceFields(c);
    auto& v = go->components_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
}

void World::DestroyNow(GameObject* go) {
    if (!go->alive()) return;
    // Disable hooks for the whole subtree first, then destroy hooks, as content expects.
    if (go->activeInHierarchy_) Propagate(go, false);
    std::vector<GameObject*> subtree;
    go->VisitSubtree(true, [&](GameObject* g) {
        subtree.push_back(g);
        return true;
    });
    for (GameObject* g : subtree) {
        g->destroyQueued_ = true;
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()))
                if (b->awoken_ && !b->destroyed_) b->OnDestroy();
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                CancelInvokesOf(b);
                StopRoutinesOf(b);
                RemoveFromUpdate(b);
            }
            c->OnRemoved();
            c->destroyed_ = true;
        }
        for (auto& c : g->components_)
            ClearReferenceFields(c.get());
        g->destroyed_ = true;
    }
    Transform* t = go->transform_;
    if (t->parent_) {
        auto& v = t->parent_->children_;
        v.erase(std::find(v.begin(), v.end(), t));
        t->parent_ = nullptr;
    } else if (go->scene_) {
        go->scene_->RemoveRoot(go);
    }
    for (GameObject* g : subtree) {
        // A destroyed object keeps its last world pose, standing alone: its parent may be
        // freed before it is.
        Transform* tr = g->transform_;
        const Vector3 pos = tr->position(), scale = tr->lossyScale();
        const Quaternion rot = tr->rotation();
        tr->parent_ = nullptr;
        tr->localPos_ = pos;
        tr->localRot_ = rot;
        tr->localScale_ = scale;
        tr->MarkDirty();
    }
    for (GameObject* g : subtree) {
        // Break the object <-> component ownership cycle; the components stay readable
        // through any Ref still held. The Transform stays with its object (a held object
        // still answers its pose) but gives up its back-reference, so the two are freed
        // together once nothing holds the object.
        Transform* tr = g->transform_;
        tr->children_.clear();
        for (auto& c : g->components_)
            if (c.get() == tr) g->keptTransform_ = c;
        tr->owner_.reset();
        g->components_.clear();
    }
    if (Scene* s = go->scene_) {
        std::erase_if(s->objects_,
                      [](const std::shared_ptr<GameObject>& p) { return p->destroyed_; });
    }
}

void World::DestroyAllIn(Scene* s) {
    std::vector<GameObject*> roots = s->roots_;
    for (GameObject* r : roots)
        if (r->alive()) Propagate(r, false);
    for (GameObject* r : roots)
        if (r->alive()) DestroyNow(r);
    s->objects_.clear();
    s->roots_.clear();
    s->loaded_ = false;
}

void World::ProcessDestroys() {
    if (!timedDestroys.empty()) {
        const double now = time + 1e-7;
        for (auto& td : timedDestroys)
            if (td.due <= now && td.go) destroyQueue.push_back(td.go);
        std::erase_if(timedDestroys,
                      [&](const TimedDestroy& td) { return td.due <= now || !td.go; });
    }
    // Destroy hooks may queue more; loop until the queues are empty.
    while (!destroyComponentQueue.empty() || !destroyQueue.empty()) {
        auto comps = std::move(destroyComponentQueue);
        destroyComponentQueue.clear();
        for (auto& c : comps)
            if (c) DestroyComponentNow(c.get());
        auto gos = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& g : gos)
            if (g) DestroyNow(g.get());
    }
}

void World::SetRootPose(GameObject* root, Transform* src) {
    Transform* t = root->transform_;
    t->localPos_ = src->position();
    t->localRot_ = src->rotation();
    t->localScale_ = src->lossyScale();
    t->MarkDirty();
}

// ---- scenes ----

void World::DoSceneLoad() {
    loadRequested = false;
    SceneEntry entry = requestedEntry;
    int index = requestedIndex;
    auto staging = std::make_unique<Scene>();
    staging->name = entry.name;
    staging->buildIndex = index;
    std::string err;
    const double startMs = FrameTiming::NowMs();
    if (!SceneLoader::LoadInto(*staging, entry.file, err)) {
        lastLoadError = err;
        Log::Error(err);
        return; // the current scene stays
    }
    lastLoadError.clear();
    const double builtMs = FrameTiming::NowMs();
    if (activeScene) {
        Scene* old = activeScene.get();
        for (System* s : systems)
            s->OnSceneUnloading(old);
        DestroyAllIn(old);
        auto listeners = unloadedListeners;
        for (auto& [id, fn] : listeners)
            fn(old);
    }
    const double unloadedMs = FrameTiming::NowMs();
    activeScene = std::move(staging);
    WakeScene(activeScene.get());
    auto listeners = loadedListeners;
    for (auto& [id, fn] : listeners)
        fn(activeScene.get());
    const double wokenMs = FrameTiming::NowMs();
    // The models and pictures only the old scene used go now; a later scene that needs them
    // loads them again.
    Assets::ReleaseUnused();
#ifdef __GLIBC__
    // Building a scene leaves megabytes of freed documents and the old scene scattered through
    // the heap; hand those pages back so the level runs on what it holds.
    malloc_trim(0);
#endif
    const double endMs = FrameTiming::NowMs();
    loadTiming = {entry.name,      builtMs - startMs, unloadedMs - builtMs, wokenMs - unloadedMs,
                  endMs - wokenMs, endMs - startMs,   preparedMs,           0};
    firstFramePending = true;
}

void World::ResetAll() {
    if (activeScene) DestroyAllIn(activeScene.get());
    if (persistent) DestroyAllIn(persistent.get());
    ProcessDestroys();
    activeScene.reset();
    persistent.reset();
    invokes.clear();
    for (auto& r : routines)
        r->done = true;
    routines.clear();
    updateList.clear();
    pendingStart.clear();
    destroyQueue.clear();
    destroyComponentQueue.clear();
    timedDestroys.clear();
    loadRequested = false;
    lastLoadError.clear();
    loadTiming = {};
    firstFramePending = false;
    loadedListeners.clear();
    unloadedListeners.clear();
    time = unscaledTime = realtime = fixedTime = accumulator = 0;
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
    inFixed = false;
    quit = false;
    std::lock_guard lock(mainQueueMu);
    mainQueue.clear();
}

} // namespace engine
