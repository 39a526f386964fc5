#pragma once
/// \class hop::MouseEmulation
/// MouseEmulation: the mouse as one more touch, for the editor (DragObserver::EmulateMouse, forced
/// off on a device; tests use it). It drives the tracker's last touch record: a press of the left
/// or right button begins it (hit-tested like a finger), a move of the mouse while a button is
/// held moves it, a release ends it. A press and release between two frames is reported as a
/// begin on that frame and an end on the next, as a finger's tap is. It reads the platform's
/// mouse state once per frame and allocates nothing.
#include <cstdint>

#include "hop/platform/input/input.h"

namespace hop {

class DragObserver;
class ObserverTouch;

class MouseEmulation {
  public:
    /// Forgets any press under way.
    void Reset();
    /// One frame of the mouse for `tracker`, on its record `record`. Handlers run inside; false
    /// when one of them ended the tracker (nothing of it may be touched then).
    bool Update(DragObserver& tracker, ObserverTouch& record);
    /// The button of the press under way (0 left, 1 right), -1 when none.
    int32_t Button() const { return button_; }

  private:
    /// Ends the record at the mouse position; false when a handler ended the tracker.
    bool End(DragObserver& tracker, ObserverTouch& record);

    Touch sample_{};  ///< what the record is begun with (finger id 0)
    int32_t button_ = -1;
    /// The release came in the frame of its press and is reported next frame.
    bool upPending_ = false;
};

}  // namespace hop
