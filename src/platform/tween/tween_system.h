#pragma once
/// \class hop::TweenSystem
/// TweenSystem: the engine system that runs the tweens of one Engine (see tween.h). Its pass runs
/// in its own OnUpdate, after the behaviours' Updates; a tween leaves the list in the pass its
/// last step lands, and Start or Stop during the pass take effect at once
/// (hop/platform/math/motion_rules.h).
#include <vector>

#include "hop/platform/core/ref.h"
#include "hop/platform/runtime/engine_system.h"
#include "hop/platform/tween/tween.h"

namespace hop {

class TweenSystem : public EngineSystem {
  public:
    TweenSystem();
    /// The current engine's tween system, or null.
    static TweenSystem* Current();

    int order() const override { return kOrderTween; }
    /// Advances every tween one frame.
    void OnUpdate() override;

    /// Starts a tween of `kind` to `target` (replacing one of the same kind on `go`).
    void Start(GameObject* go, TweenKind kind, Vector3 target, float time, TweenOptions options);
    /// Stops `go`'s tween of `kind`, or all of them with `allKinds`.
    void Stop(const GameObject* go, bool allKinds, TweenKind kind);
    /// Whether a tween of `kind` runs on `go`.
    bool IsRunning(const GameObject* go, TweenKind kind) const;
    /// Tweens running.
    int count() const { return static_cast<int>(tweens_.size()); }

  private:
    struct Running {
        Ref<GameObject> target;
        const GameObject* key;  ///< identity for replacement, also after the object is gone
        TweenKind kind;
        Space space;
        Track<Vector3> track;  ///< from, to, duration, ease, loop, elapsed and direction
        int64_t startFrame;    ///< advances from the frame after this one
    };
    Vector3 Read(const Running& r, Transform& t) const;
    void Write(const Running& r, Transform& t, float eased) const;
    /// Advances one tween; false when it has finished.
    bool Advance(Running& r, float dt);

    std::vector<Running> tweens_;
};

}  // namespace hop
