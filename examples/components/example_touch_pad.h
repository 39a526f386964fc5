#pragma once
// ExampleTouchPad: a touchable pad of the touch example that shows what the touch tracker
// reports. It needs an ObserverCollider on its object (and a DragObserver in the scene).
//
//   Mode "record":  names the touch record of each press on the pad (pool index, finger id,
//                   where it began) until it is released.
//   Mode "capture": a press captures the touch: every move of that finger, on the pad or off it,
//                   arrives at the pad, which moves its Marker to the finger.
//   Mode "group":   lets several fingers press the pad (AllowManyTouches) and joins two held
//                   fingers into a multi-touch group.
#include <cstdint>
#include <string>
#include <vector>

#include "hop/input/observer_touch.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/text/text_mesh.h"

namespace hop {

class ObserverCollider;

class ExampleTouchPad : public Behaviour {
  public:
    std::string Mode = "record";
    Ref<TextMesh> Label;
    Ref<GameObject> Marker;

    void Start() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void Down(ObserverTouch& t);
    void Moving(ObserverTouch& t);
    void Up(ObserverTouch& t);
    void Follow(const ObserverTouch& t);
    void Show();

    Ref<ObserverCollider> collider_;
    std::vector<int32_t> held_;  // pool indices of the records pressing the pad
    std::string last_;           // what the last event said
    int32_t group_ = -1;         // the multi-touch group made from two held records
};

}  // namespace hop
