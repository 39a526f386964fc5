#pragma once
/// \class hop::AnimationContainer
/// AnimationContainer: the scene-wide component that ticks every playing Animation2D once per
/// frame, in registration order. A component registers when it starts playing and unregisters when
/// it stops. Its pass rule (removals deferred to the end of the pass, sprites started in it ticked
/// in it) is the sprite clock's in hop/platform/math/motion_rules.h; each frame-mode clock steps
/// with the motion core's pass functions (hop/platform/math/track.h).
///
/// Each registration is a slot of a contiguous array holding the play's clock (elapsed time, frame
/// time, mode) and its owner; the component keeps its slot's index, so registering and removing
/// cost O(1). Removed slots become holes, closed in order before the next pass. In frame mode the
/// pass only adds the frame time to a slot's clock and calls into the component when a frame is
/// due (a change of the component's currentFps during a play takes effect then). While registered,
/// the slot's clock is the play's elapsed time; it is handed to the component around each call and
/// back to it when the component leaves.
///
/// Instance() finds the scene's container or creates an object "AnimationContainer" with one.
#include <cstdint>
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"

namespace hop {

class Animation2D;

/// The scene's clock of the playing sprites (one per scene): each frame its Update ticks every
/// registered Animation2D once (Animation2D::Play registers it, Stop takes it out).
class AnimationContainer : public Behaviour {
  public:
    /// Scene-wide switch: a component interpolates only when its Interpolate and this are set.
    bool AllowInterpolations = false;

    /// The scene's container, found or created on first use (searched again in the editor, and
    /// when the cached one has been destroyed).
    static AnimationContainer* Instance();
    /// The cached or found container, without creating one; null when the scene has none.
    static AnimationContainer* Existing();

    /// Whether its Update pass is under way.
    bool InLoop() const { return loopIndex >= 0; }
    /// The registered components in pass order (a copy; for inspection, not for per-frame use).
    std::vector<Ref<Animation2D>> AnimationList() const;

    /// Registers a playing component (once); Animation2D's play calls this.
    void AddAnimation2D(Animation2D* ann);
    /// Takes a component out of the pass; safe during the pass.
    void RemoveAnimation2D(Animation2D* ann);

    void Awake() override;
    /// Hands every registered component its clock back.
    void OnDestroy() override;
    /// The pass.
    void Update() override;
    void Reflect(FieldVisitor& v) override;

  private:
    friend class Animation2D;

    /// One registration. `owner` is null in a hole; a component always leaves (Forget) before it
    /// is freed, so a non-null owner is alive.
    struct Slot {
        float elapsed = 0;
        float frameTime = 0;
        uint32_t state = 0;
        Animation2D* owner = nullptr;
    };
    /// Slot::state bits.
    static constexpr uint32_t kStopping = 1;       ///< removed during the pass: leaves after it
    static constexpr uint32_t kInterpolating = 2;  ///< the owner's last tick was interpolated

    /// The slot of `ann` in this container, or null.
    Slot* SlotOf(const Animation2D* ann);
    const Slot* SlotOf(const Animation2D* ann) const;
    /// Copies the owner's clock and mode into its slot (after a new play has set them).
    void Refresh(Animation2D* ann);
    /// Unregisters at once, also during the pass (a component being destroyed).
    void Forget(Animation2D* ann);
    /// The play's elapsed time of a registered component.
    float ElapsedOf(const Animation2D* ann) const;
    void Detach(std::size_t index);
    /// Calls the owner of slot `index`; false when a handler destroyed the container.
    bool Call(std::size_t index, const Ref<AnimationContainer>& self);
    /// Closes the holes, keeping the order, and renumbers the owners.
    void Compact();
    /// Fetch what a call into the owner of slot `index` will read, in three steps a few slots
    /// apart, each reading only what the one before brought in: the component's lines; its
    /// transform's position, its renderer's anchor and its mesh (whose quad lies in the mesh
    /// object); the renderer's material.
    /// Inlined: GCC drops calls to functions that only read and prefetch.
    [[gnu::always_inline]] inline void FetchOwner(std::size_t index) const;
    [[gnu::always_inline]] inline void FetchParts(std::size_t index) const;
    [[gnu::always_inline]] inline void FetchRenderer(std::size_t index) const;

    int loopIndex = -1;
    int calling_ = -1;
    std::size_t holes_ = 0;
    bool stopping_ = false;
    std::vector<Slot> slots_;

    static inline Ref<AnimationContainer> instance;
};

}  // namespace hop
