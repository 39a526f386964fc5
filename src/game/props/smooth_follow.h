#pragma once
// SmoothFollow: after all per-frame updates, puts its object at the world position of `target`,
// while the target exists and the run is not over. A destroyed target leaves it where it is.
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/core/transform.h"

namespace hop {

class SmoothFollow : public Behaviour {
  public:
    Ref<Transform> target;

    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
