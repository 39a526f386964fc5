#pragma once
// scroller: scrolls the main texture of its renderer's own material copy with the program time,
// while the run is not over. The offset is a function of the absolute time (not accumulated per
// frame), so it is the same at a given time whatever the frame rate, jumps ahead after a pause
// and freezes while the run is over.
#include "hop/platform/core/behaviour.h"

namespace hop {

class scroller : public Behaviour {
  public:
    float scrollSpeed_X = 0.5f;
    float scrollSpeed_Y = 0.5f;

    void Update() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
