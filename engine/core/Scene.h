#pragma once
// A loaded scene: a name, a build index and the game objects it owns.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    std::string name;
    /// Index in the build list, -1 for scenes that are not in it (the persistent scene).
    int buildIndex = -1;
    bool isLoaded() const { return loaded_; }
    /// Root objects in scene order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }
    /// Owned objects, in creation order.
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    /// Engine-internal: root bookkeeping.
    void AddRoot(GameObject* g, int index = -1);
    void RemoveRoot(GameObject* g);

  private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class SceneLoader;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    bool loaded_ = false;
};

} // namespace engine
