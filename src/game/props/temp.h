#pragma once
// temp: a pulsing prop. Before its first frame it clears the static `isnoRun` and starts an endless
// linear tween of its z scale to 0.84 and back over 0.5 s per pass. Its other fields are scene data
// kept for the scenes that set them; nothing reads them.
#include <cstdint>
#include <memory>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/material.h"

namespace hop {

class temp : public Behaviour {
  public:
    static inline bool isnoRun = false;

    Ref<GameObject> mesh;
    std::shared_ptr<Material> mat;
    int32_t showTex = 0;
    float updateTexTime = 0;
    float tmpUpdateTexTime = 0;
    Vector3 mouse;

    void Start() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
