#pragma once
// Scene: owns its GameObjects (all of them, in creation order; the hierarchy lives in the
// Transforms) and the list of behaviours the frame loop ticks.
//
// A scene is "live" once it is the running scene (or the scene of objects kept across loads):
// only then do components get Awake/OnEnable/Start. A scene being loaded from a file, or holding a
// prefab's template, is not live.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace hop {

class Scene {
  public:
    explicit Scene(std::string name = "");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Every name that loads this scene (the first is its name).
    std::vector<std::string> names;
    bool live() const { return live_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // By name, or by path ("Sound/jump": an object "jump" whose parent is "Sound"; a leading '/'
    // anchors the path at a root). Inactive objects only when asked.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : objects_) {
            if (go->destroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& go : objects_) {
            if (go->destroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
            go->GetComponents<T>(out);
        }
    }
    void GetRootObjects(std::vector<GameObject*>& out) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t behaviourCount() const { return behaviours_.size(); }

  private:
    // The engine's side (MakeLive, the per-frame passes, destroys, loading): see lifecycle.h.
    friend class Lifecycle;
    void MakeLive();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunGUI();
    void FlushDestroys(float now);
    void QueueDestroy(Object* o, float when);
    void DestroyNow(Object* o);
    void MoveRootTo(GameObject* root, Scene& to);
    GameObject* CloneTree(const GameObject& src, Transform* parent);
    void OnAttached(Component& c);
    void OnActiveChanged(GameObject& go, bool nowActive);
    void OnEnabledChanged(Component& c);

    void Activate(Component& c);
    void Deactivate(Component& c);
    void DestroyObjectTree(GameObject* go);
    void DestroyComponent(Component* c);
    void EraseDead();

    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> startQueue_;
    struct PendingDestroy {
        std::shared_ptr<ObjectAnchor> target;
        float when;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    bool hasDead_ = false;
};

}  // namespace hop
