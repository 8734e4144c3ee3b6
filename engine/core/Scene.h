#pragma once
// A loaded scene: its root objects in order. The persistent scene holds what DontDestroyOnLoad moved.
#include <string>
#include <vector>

namespace vl {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }  // -1 for the persistent scene and scenes built in code
    bool isPersistent() const { return persistent_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class Engine;
    friend struct EngineAccess;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool persistent_ = false;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace vl
