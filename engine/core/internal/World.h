#pragma once
// Engine-internal state shared by the core's .cpp files: scenes, the update lists, delayed
// calls, routines, the destroy queue, time. Not part of the public API.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct InvokeEntry {
    Behaviour* target = nullptr;
    std::string method;
    double due = 0.0;
    float repeat = -1.0f; // < 0: once
    bool cancelled = false;
};

struct TimedDestroy {
    Ref<GameObject> go;
    double due;
};

class World {
  public:
    static World& Get();

    // ---- time ----
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, accumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0, timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedSteps = 16;
    int targetFrameRate = -1;
    uint64_t frameCount = 0;
    bool inFixed = false;

    // ---- scenes ----
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistent;
    std::vector<SceneEntry> buildList;
    bool loadRequested = false;
    SceneEntry requestedEntry;
    int requestedIndex = -1;
    std::string lastLoadError;
    SceneLoadTiming loadTiming;
    double preparedMs = 0;          // the loading scene's document was made ahead, in this many ms
    bool firstFramePending = false; // the frame after a load is timed as its first frame
    std::map<int, SceneManager::SceneListener> loadedListeners, unloadedListeners;
    int nextListenerId = 1;
    std::vector<std::pair<std::string, SceneManager::SceneSource>> sources;
    std::vector<std::pair<std::string, SceneManager::SceneDocumentSource>> documentSources;
    Scene* EnsureActiveScene();

    // ---- behaviours ----
    std::vector<Behaviour*> updateList;
    bool compactPending = false;
    std::vector<Behaviour*> pendingStart;
    void AddToUpdate(Behaviour* b);
    void RemoveFromUpdate(Behaviour* b);
    void Compact();
    void RunPendingStarts();

    // ---- activation ----
    /// Recomputes active-in-hierarchy below `go` given its parent's state, running hooks.
    void Propagate(GameObject* go, bool parentActive);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    /// Wakes a freshly built scene: activation hooks for every root in order.
    void WakeScene(Scene* s);

    // ---- delayed calls and routines ----
    std::vector<InvokeEntry> invokes;
    std::vector<std::shared_ptr<RoutineState>> routines;
    RoutineState* resuming = nullptr;
    void RunInvokes();
    void RunRoutines();
    void StopRoutinesOf(Behaviour* b);
    void CancelInvokesOf(Behaviour* b);
    void FinishRoutine(RoutineState* st);

    // ---- destruction ----
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> destroyComponentQueue;
    std::vector<TimedDestroy> timedDestroys;
    void ProcessDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DestroyAllIn(Scene* s);

    // ---- systems ----
    std::vector<System*> systems;
    EngineConfig config;
    bool initialized = false;
    bool quit = false;
    std::mutex mainQueueMu;
    std::vector<std::function<void()>> mainQueue;

    void CloneTree(GameObject* src, Transform* parent, Scene* scene,
                   std::unordered_map<Object*, Object*>& map,
                   std::vector<std::pair<Component*, Component*>>& pairs, GameObject*& outRoot);
    void MoveSubtree(GameObject* g, Scene* from, Scene* to);
    void MoveToScene(GameObject* go, Scene* to);
    /// Gives a new root the world pose of `src`.
    void SetRootPose(GameObject* root, Transform* src);

    void DoSceneLoad();
    void ResetAll();
};

} // namespace engine
