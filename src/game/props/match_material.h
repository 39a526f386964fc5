#pragma once
// MatchMaterial: gives its object's renderer the material `source`'s renderer has, checked after
// every frame's updates (a pointer compare), so that copies of a scene's art (the backdrop beside
// the play column) show what the scene chose for the original (the world's sky).
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/render/renderer.h"

namespace hop {

class MatchMaterial : public Behaviour {
  public:
    Ref<Renderer> source;

    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
