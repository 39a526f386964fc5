#pragma once
// BannerRoom: keeps the game's view clear of the banner advert. On the camera's object; while
// the banner strip is shown at the bottom of the screen, the camera draws into the part of the
// screen above it (its viewport rectangle), so the floor and the ball's start stay in sight.
// Touches follow, since screen points are read through the camera's rectangle.
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/render/camera.h"

namespace hop {

class BannerRoom : public Behaviour {
  public:
    void Awake() override;
    void LateUpdate() override;

  private:
    Ref<Camera> camera_;
    Rect full_;  // the camera's own rectangle
    bool roomMade_ = false;
};

}  // namespace hop
