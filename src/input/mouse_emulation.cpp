#include "hop/input/mouse_emulation.h"

#include "hop/input/drag_observer.h"

namespace hop {

void MouseEmulation::Reset() {
    sample_ = Touch{};
    sample_.tapCount = 0;
    button_ = -1;
    upPending_ = false;
}

bool MouseEmulation::Update(DragObserver& tracker, ObserverTouch& record) {
    if (upPending_) {
        // The release that came with last frame's press: the touch ends a frame after it began,
        // as a finger's does.
        upPending_ = false;
        if (!End(tracker, record)) return false;
    }
    const bool down0 = Input::GetMouseButtonDown(0), down1 = Input::GetMouseButtonDown(1);
    if (down0 || down1) {
        Vector3 pos = Input::mousePosition();
        pos.z = 0;
        ObserverCollider* collider = tracker.ActiveHitTest().HitTest(pos);
        button_ = down0 ? 0 : 1;
        if (!record.BeginTouch(sample_, -1, pos, collider, tracker.lastHit_, tracker.physicsHit_))
            return false;
        // Pressed and released between two frames: the release is reported next frame.
        upPending_ = Input::GetMouseButtonUp(button_);
    } else if (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1)) {
        return End(tracker, record);
    } else if (button_ >= 0) {
        Vector3 pos = Input::mousePosition();
        pos.z = 0;
        tracker.ScreenToWorld(pos);
        if ((pos - record.LastPos).sqrMagnitude() >= 1e-10f) return record.MoveTouch(-1, pos);
    }
    return true;
}

bool MouseEmulation::End(DragObserver& tracker, ObserverTouch& record) {
    Vector3 pos = Input::mousePosition();
    pos.z = 0;
    tracker.ScreenToWorld(pos);
    // Only a running record ends: a release whose press was not tracked (it came while fingers
    // were down) must not raise a second TouchUp for an earlier touch.
    if (record.Running && !record.EndTouch(-1, pos)) return false;
    button_ = -1;
    return true;
}

}  // namespace hop
