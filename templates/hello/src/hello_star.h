#pragma once
// HelloStar: the star you tap. A tap plays the sprite's burst clip and pops the star with an
// eased keyframe; the F key darkens the screen to half and back with a fade.
#include <hop/input/observer_touch.h>
#include <hop/platform/core/behaviour.h>
#include <hop/platform/math/vector.h>
#include <hop/sprite/animation2d.h>

class HelloStar : public hop::Behaviour {
  public:
    // Fields a scene file may set (see Reflect).
    float PopScale = 1.5f;     // scale at the top of the pop
    float PopSeconds = 0.25f;  // time to grow, and again to shrink back
    int BurstClip = 1;         // the sprite clip a tap plays
    int IdleClip = 0;          // the clip played again when the burst ends
    int Taps = 0;              // taps so far

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(hop::FieldVisitor& v) override;

  private:
    void OnTouchDown(hop::ObserverTouch& touch);
    void OnClipFinished(hop::Animation2D* sprite);
    bool dark_ = false;
    hop::Vector3 restScale_;
};
