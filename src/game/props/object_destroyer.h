#pragma once
// objectDestroyer: a clean-up volume behind the view. A collider entering its trigger marks the
// parent object of the collider's object (obstacles carry their colliders on children of their
// root); the marked obstacle is removed whole, with all its children, once everything it draws
// lies left of the main camera's view, so a wide obstacle (two columns) never vanishes while a
// part of it is still on screen.
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"

namespace hop {

class Collider;
class GameObject;
class Renderer;

class objectDestroyer : public Behaviour {
  public:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void LateUpdate() override;

    // Obstacles waiting to leave the view (tests read it).
    std::size_t pendingCount() const { return pending_.size(); }

  private:
    std::vector<Ref<GameObject>> pending_;
    std::vector<Renderer*> parts_;
};

}  // namespace hop
