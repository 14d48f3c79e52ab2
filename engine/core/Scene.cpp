/*
 * Keeps a scene's ordered root list free of duplicates and hands out copies, so callers may change
 * the roots while walking them.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    return roots_;
}

// A listed root keeps its place, whatever the index. With 3 roots, index 3 or -1 appends.
void Scene::AddRoot(GameObject* g, int index) {
    if (std::find(roots_.begin(), roots_.end(), g) != roots_.end()) return;
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(g);
    else
        roots_.insert(roots_.begin() + index, g);
}

void Scene::RemoveRoot(GameObject* g) {
    auto it = std::find(roots_.begin(), roots_.end(), g);
    if (it != roots_.end()) roots_.erase(it);
}

} // namespace engine
