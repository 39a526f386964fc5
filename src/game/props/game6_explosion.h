#pragma once
// Game6_Explosion: a flip-book. Every `updateTexTime` seconds it shows the next texture of `tex` on
// the material of `mesh`'s renderer, starting with tex[1] (tex[0] is what the material shows at
// the start), and destroys its own object once it has gone past the last one.
#include <cstdint>
#include <memory>
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/render/texture.h"

namespace hop {

class Game6_Explosion : public Behaviour {
  public:
    Ref<GameObject> mesh;
    std::vector<std::shared_ptr<Texture2D>> tex;
    float updateTexTime = 0;

    int32_t shownFrame() const { return showTex; }

    void Update() override;
    void Reflect(FieldVisitor& v) override;

  private:
    int32_t showTex = 0;
    float tmpUpdateTexTime = 0;
};

}  // namespace hop
