#pragma once
/// \class hop::Lifecycle
/// Lifecycle: the engine's side of scenes, objects and components. Game code uses GameObject,
/// Component and the scene look-ups; the frame loop, the loaders, Destroy/Instantiate and the
/// objects' own setters drive the transitions through here:
///   MakeLive        a scene becomes the running one: Awake and OnEnable for every active
///                   component, in object order
///   Run*            the per-frame passes (Start, Update, LateUpdate, OnGUI), in attach order
///   QueueDestroy    Destroy(o, delay); FlushDestroys carries out those whose time has come
///   DestroyNow      DestroyImmediate
///   OnAttached, OnActiveChanged, OnEnabledChanged: the transitions behind AddComponent,
///                   SetActive/SetParent and SetEnabled
///   SetActiveFlag, SetEnabledFlag: set a flag without any transition (loading and copying, on
///                   objects that are not yet live)
#include <memory>

#include "hop/platform/core/scene.h"

namespace hop {

class Lifecycle {
  public:
    /// The transitions and passes listed above, on scene `s`.
    ///@{
    static void MakeLive(Scene& s) { s.MakeLive(); }
    static void RunStarts(Scene& s) { s.RunStarts(); }
    static void RunUpdates(Scene& s) { s.RunUpdates(); }
    static void RunLateUpdates(Scene& s) { s.RunLateUpdates(); }
    static void RunGUI(Scene& s) { s.RunGUI(); }
    ///@}
    /// Calls f(Behaviour&) for every live, started, active and enabled behaviour of `s`.
    template <class F>
    static void ForEachActiveBehaviour(Scene& s, F&& f) {
        const std::vector<Behaviour*>& all = s.lists_[0].items();
        const std::size_t n = all.size();
        for (std::size_t i = 0; i < n && !s.retired_; ++i) {
            Behaviour* b = all[i];
            if (b && b->started_ && b->isActiveAndEnabled()) f(*b);
        }
    }
    /// A scene replaced during a frame: its running pass ends and it runs no further one.
    static void Retire(Scene& s) { s.retired_ = true; }

    /// Destruction (see above): queued until game time `when`, carried out at `now`, or at once.
    ///@{
    static void FlushDestroys(Scene& s, float now) { s.FlushDestroys(now); }
    static void QueueDestroy(Scene& s, Object* o, float when) { s.QueueDestroy(o, when); }
    static void DestroyNow(Scene& s, Object* o) { s.DestroyNow(o); }
    ///@}
    /// Moves a root object and its children into `to` (for objects kept across scene loads).
    static void MoveRootTo(Scene& s, GameObject* root, Scene& to) { s.MoveRootTo(root, to); }

    /// How a tree is copied: data's CloneTree (data/clone.h), which copies reflected fields
    /// and so lives above core; its source installs it when the program starts.
    using TreeCloner = GameObject* (*)(Scene& s, const GameObject& src, Transform* parent);
    /// Installs the cloner CloneTree uses (data's source does, when the program starts).
    static void InstallTreeCloner(TreeCloner cloner) { treeCloner_ = cloner; }
    /// Copies `src`'s tree into `s` under `parent` with the installed cloner (see data/clone.h);
    /// null, with an error logged, when none is installed.
    static GameObject* CloneTree(Scene& s, const GameObject& src, Transform* parent);
    /// Adds a component created by the loader (no editor Reset).
    static void AttachLoaded(GameObject& go, std::unique_ptr<Component> c) {
        go.Attach(std::move(c), false);
    }
    /// A flag set without any transition (see above).
    ///@{
    static void SetActiveFlag(GameObject& go, bool active) {
        go.active_ = active;
        go.RefreshActiveInHierarchy();
    }
    static void SetEnabledFlag(Component& c, bool enabled) { c.enabled_ = enabled; }
    ///@}

    /// The transitions behind AddComponent, SetActive/SetParent and SetEnabled.
    ///@{
    static void OnAttached(Scene& s, Component& c) { s.OnAttached(c); }
    static void OnActiveChanged(Scene& s, GameObject& go, bool nowActive) {
        s.OnActiveChanged(go, nowActive);
    }
    static void OnEnabledChanged(Scene& s, Component& c) { s.OnEnabledChanged(c); }
    ///@}

  private:
    static inline TreeCloner treeCloner_ = nullptr;
};

}  // namespace hop
