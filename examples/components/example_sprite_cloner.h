#pragma once
// ExampleSpriteCloner: the sprite example's row of clones. Before its first frame it clones the
// Animation2D on its object Count times (Animation2D::Clone copies the object with its sprite
// and quad), sets the clones Spacing apart along x and starts each clone's clip a few frames
// after the one before, so the row shows the clip's frames side by side.
#include "hop/platform/core/behaviour.h"

namespace hop {

class ExampleSpriteCloner : public Behaviour {
  public:
    int32_t Count = 3;
    float Spacing = 1.2f;
    int32_t FrameStep = 2;

    void Start() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
