#pragma once
/// \class hop::TweenSystem
/// TweenSystem: the engine system that runs the tweens of one Engine (see tween.h).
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
        TweenOptions options;
        Vector3 from, to;
        float duration;
        float elapsed;
        int64_t startFrame;  ///< advances from the frame after this one
        bool forward;        ///< ping-pong direction
    };
    Vector3 Read(const Running& r, Transform& t) const;
    void Write(const Running& r, Transform& t, float eased) const;
    /// Advances one tween; false when it has finished.
    bool Advance(Running& r, float dt);

    std::vector<Running> tweens_;
};

}  // namespace hop
