#pragma once
/// \file
/// The hit test the touch tracker asks which touchable collider lies under a screen point.
#include "hop/platform/math/vector.h"

namespace hop {

class ObserverCollider;

/// The touch tracker's hit test (DragObserver implements it; DragObserver::HitTestDelegate may
/// name another).
class IDragObserverHitTest {
  public:
    virtual ~IDragObserverHitTest() = default;
    /// `position` comes in as (screen x, screen y, 0); whatever the test leaves in it is what the
    /// tracker stores in the touch record. Returns the collider hit, or null.
    virtual ObserverCollider* HitTest(Vector3& position) = 0;
};

}  // namespace hop
