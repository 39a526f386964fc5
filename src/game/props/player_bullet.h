#pragma once
// playerBullet: a projectile pushed once along world x, with an ordinary force (not an impulse)
// applied to its rigid body before its first frame.
#include "hop/platform/core/behaviour.h"

namespace hop {

class playerBullet : public Behaviour {
  public:
    void Start() override;

  private:
    float bulletSpeed = 500;
};

}  // namespace hop
