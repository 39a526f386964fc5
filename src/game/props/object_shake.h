#pragma once
// objectShake: bobs its object up and down for ever. Before its first frame it starts an endless
// linear tween of its local height to `shakeFreq` over `speed` seconds: back and forth
// (pingpong), or from the start again after each pass (loop). Nothing runs per frame.
#include <cstdint>

#include "hop/platform/core/behaviour.h"

namespace hop {

class objectShake : public Behaviour {
  public:
    enum class looptype : int32_t { pingpong = 0, loop = 1 };

    // Seconds of one pass.
    float speed = 0;
    // Local height the pass ends at.
    float shakeFreq = 0;
    looptype loopType = looptype::pingpong;

    void Start() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
