#pragma once
// objectDestroyer: a clean-up volume. A collider entering its trigger removes the parent object of
// the collider's object, with all its children: obstacles carry their colliders on children of
// their root, so an obstacle reaching the volume goes whole.
#include "platform/core/behaviour.h"

namespace hop {

class objectDestroyer : public Behaviour {
  public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hop
