#include "example_touch_pad.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "hop/input/drag_observer.h"
#include "hop/input/observer_collider.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(ExampleTouchPad)

void ExampleTouchPad::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("Mode", Mode);
    v("Label", Label);
    v("Marker", Marker);
}

void ExampleTouchPad::Start() {
    collider_ = GetComponent<ObserverCollider>();
    if (!collider_) return;
    collider_->TouchDown.Subscribe({this, &ExampleTouchPad::Down});
    collider_->Moving.Subscribe({this, &ExampleTouchPad::Moving});
    collider_->TouchUp.Subscribe({this, &ExampleTouchPad::Up});
    Show();
}

void ExampleTouchPad::OnDestroy() {
    if (!collider_) return;
    collider_->TouchDown.Unsubscribe({this, &ExampleTouchPad::Down});
    collider_->Moving.Unsubscribe({this, &ExampleTouchPad::Moving});
    collider_->TouchUp.Unsubscribe({this, &ExampleTouchPad::Up});
}

void ExampleTouchPad::Down(ObserverTouch& t) {
    held_.push_back(t.TouchId);
    char line[96];
    std::snprintf(line, sizeof line, "record %d, finger %d\nbegan at (%.1f, %.1f)", t.TouchId,
                  t.FingerId, t.StartPos.x, t.StartPos.y);
    last_ = line;
    if (Mode == "capture") Follow(t);
    if (Mode == "group") {
        // The next finger on this pad gets the pad's events too, instead of the no-collider ones.
        t.AllowManyTouches = true;
        DragObserver* observer = t.Observer.get();
        if (held_.size() == 2 && observer) {
            const std::array<int32_t, 2> members = {held_[0], held_[1]};
            if (ObserverMultiTouch* g = observer->CreateMultiTouch(members)) {
                group_ = g->MultiTouchId;
                std::snprintf(line, sizeof line, "group %d: records %d + %d", group_, held_[0],
                              held_[1]);
                last_ = line;
            }
        }
    }
    Show();
}

void ExampleTouchPad::Moving(ObserverTouch& t) {
    if (Mode != "capture") return;
    Follow(t);
    char line[96];
    std::snprintf(line, sizeof line, "captured: finger %d\nat (%.1f, %.1f)", t.FingerId,
                  t.LastPos.x, t.LastPos.y);
    last_ = line;
    Show();
}

void ExampleTouchPad::Follow(const ObserverTouch& t) {
    if (!Marker) return;
    // The record's position is on the camera's plane: the marker keeps its own depth.
    Transform* m = Marker->transform();
    m->SetPosition({t.LastPos.x, t.LastPos.y, m->position().z});
}

void ExampleTouchPad::Up(ObserverTouch& t) {
    held_.erase(std::remove(held_.begin(), held_.end(), t.TouchId), held_.end());
    if (held_.size() < 2) group_ = -1;
    last_ = "released record " + std::to_string(t.TouchId);
    Show();
}

void ExampleTouchPad::Show() {
    if (!Label) return;
    const char* title = Mode == "capture" ? "CAPTURE" : Mode == "group" ? "GROUP" : "RECORDS";
    Label->text = std::string(title) + " (" + std::to_string(held_.size()) + " held)\n" +
                  (last_.empty() ? std::string("press here") : last_);
}

}  // namespace hop
