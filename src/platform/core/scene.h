#pragma once
/// \class hop::Scene
/// Scene: owns its GameObjects (all of them, in creation order; the hierarchy lives in the
/// Transforms) and the lists of behaviours the frame loop ticks: every behaviour, and per message
/// (Update, LateUpdate, OnGUI) those whose type overrides it, each in attach order. A destroyed
/// behaviour leaves a hole in its lists, closed at the end of the frame (so passes under way see no
/// shifting); the passes check the enabled and active flags as they go.
///
/// A scene is "live" once it is the running scene (or the scene of objects kept across loads):
/// only then do components get Awake/OnEnable/Start. A scene being loaded from a file, or holding a
/// prefab's template, is not live.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/slot_list.h"

namespace hop {

class Scene {
  public:
    /// An empty scene, not live.
    explicit Scene(std::string name = "");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Its name.
    const std::string& name() const { return name_; }
    /// Every name that loads this scene (the first is its name).
    std::vector<std::string> names;
    /// Whether it is live (see above).
    bool live() const { return live_; }

    /// A new object in this scene, under `parent` (null: at the root).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    /// By name, or by path ("Sound/jump": an object "jump" whose parent is "Sound"; a leading '/'
    /// anchors the path at a root). Inactive objects only when asked.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    /// The first active object tagged `tag`, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every active object tagged `tag`, appended to `out`.
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// The first component of type T on an object of the scene (active ones unless
    /// `includeInactive`), in object order, or null.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : objects_) {
            if (go->destroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    /// Every component of type T on the scene's objects, appended to `out`.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& go : objects_) {
            if (go->destroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
            go->GetComponents<T>(out);
        }
    }
    /// Its objects without a parent, appended to `out`.
    void GetRootObjects(std::vector<GameObject*>& out) const;
    /// All its objects, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// Number of objects.
    std::size_t objectCount() const { return objects_.size(); }
    /// Number of behaviours (holes of destroyed ones included until the frame ends).
    std::size_t behaviourCount() const { return lists_[0].size(); }

    /// True the first time `key` is given to this scene, false after: lets a problem with the
    /// scene's construction be reported once per scene load rather than at every access.
    bool FirstReport(std::string_view key);

  private:
    /// The engine's side (MakeLive, the per-frame passes, destroys, loading): see lifecycle.h.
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
    void OnAttached(Component& c);
    void OnActiveChanged(GameObject& go, bool nowActive);
    void OnEnabledChanged(Component& c);

    template <int K>
    static uint32_t& SlotOf(Behaviour& b) {
        return b.lists().slot[K];
    }
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void RunPass(Behaviour::Message m, void (Behaviour::*hook)());
    void Activate(Component& c);
    void Deactivate(Component& c);
    void DestroyObjectTree(GameObject* go);
    void DestroyComponent(Component* c);
    void EraseDead();

    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    /// lists_[0]: every behaviour; lists_[1 + m]: those whose type overrides message m.
    static_assert(Behaviour::kMessageCount == 3);
    SlotList<Behaviour> lists_[Behaviour::kMessageCount + 1] = {
        SlotList<Behaviour>(&SlotOf<0>), SlotList<Behaviour>(&SlotOf<1>),
        SlotList<Behaviour>(&SlotOf<2>), SlotList<Behaviour>(&SlotOf<3>)};
    std::vector<Behaviour*> startQueue_;
    struct PendingDestroy {
        std::shared_ptr<ObjectAnchor> target;
        float when;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    bool hasDead_ = false;
    std::vector<std::string> reported_;
    /// Replaced as the running scene during a frame: kept until the frame ends (a pass may still
    /// be walking its lists), but it runs no further pass.
    bool retired_ = false;
};

}  // namespace hop
