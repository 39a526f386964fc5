#pragma once
// AnimationContainer: the scene-wide component that ticks every playing Animation2D once per
// frame, in registration order. A component registers when it starts playing and unregisters when
// it stops. Removals asked for during the pass wait until it is over, so the pass never skips or
// repeats an entry; a component that starts during the pass is ticked in the same pass. A handler
// that destroys the container ends the pass.
//
// Instance() finds the scene's container or creates an object "AnimationContainer" with one.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace hop {

class Animation2D;

class AnimationContainer : public Behaviour {
  public:
    // Scene-wide switch: a component interpolates only when its Interpolate and this are set.
    bool AllowInterpolations = false;

    // The scene's container, found or created on first use (searched again in the editor, and
    // when the cached one has been destroyed).
    static AnimationContainer* Instance();
    // The cached or found container, without creating one; null when the scene has none.
    static AnimationContainer* Existing();

    bool InLoop() const { return loopIndex >= 0; }
    const std::vector<Ref<Animation2D>>& AnimationList() const { return animationList; }

    void AddAnimation2D(Animation2D* ann);
    void RemoveAnimation2D(Animation2D* ann);

    void Awake() override;
    // The pass.
    void Update() override;
    void Reflect(FieldVisitor& v) override;

  protected:
    int loopIndex = -1;
    std::vector<Ref<Animation2D>> animationList;
    std::vector<Ref<Animation2D>> toBeRemoved;

  private:
    static inline Ref<AnimationContainer> instance;
};

}  // namespace hop
