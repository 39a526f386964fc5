#pragma once
// Eased keyframes: move, rotate or scale a transform, or fade a material, over a duration with an
// easing kind and a start delay. The start value and the start time are taken when the keyframe is
// constructed (Start does nothing), so a keyframe started later is already advanced by the time
// passed. Time is the engine clock (Time::time). Each gives way to a keyframe of the same class on
// the same transform.
#include "animate/ease.h"
#include "animate/keyframe.h"
#include "animate/tween_objects.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"

namespace hop {

// Eases the world position.
class MoveToKeyFrameParam : public IAnimateKeyFrame {
  public:
    // `speed` is the duration in seconds.
    MoveToKeyFrameParam(int id, Transform* src, Vector3 dst, float speed, float delay, Ease ease);

    Ref<Transform> Source;
    int Id = 0;

    void Start() override {}
    void Stop() override {}
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }
    const TweenPositionObject& Tween() const { return tween; }

  private:
    TweenPositionObject tween;
};

// Eases the world Euler angles (degrees), each angle on its own and without wrapping.
class RotateToKeyFrameParam : public IAnimateKeyFrame {
  public:
    RotateToKeyFrameParam(int id, Transform* src, Vector3 dst, float speed, float delay, Ease ease);

    Ref<Transform> Source;
    int Id = 0;

    void Start() override {}
    void Stop() override {}
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }
    const TweenRotationObject& Tween() const { return tween; }

  private:
    TweenRotationObject tween;
};

// Eases the local scale (kept in a position record).
class ScaleToKeyFrameParam : public IAnimateKeyFrame {
  public:
    ScaleToKeyFrameParam(int id, Transform* src, Vector3 dst, float speed, float delay, Ease ease);

    Ref<Transform> Source;
    int Id = 0;

    void Start() override {}
    void Stop() override {}
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }
    const TweenPositionObject& Tween() const { return tween; }

  private:
    TweenPositionObject tween;
};

// Eases the alpha of a material's main colour ("_Color"), keeping its red, green and blue. Gives
// way to an AlphaToParam with the same id.
class AlphaToParam : public IAnimateKeyFrame {
  public:
    // `speed` is the duration in seconds.
    AlphaToParam(int id, Material* target, float destination, float speed, float delay, Ease ease);

    int Id = 0;
    Ref<Material> Target;
    float Speed = 0;

    void Start() override {}
    void Stop() override {}
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }
    const TweenAlphaObject& Tween() const { return tween; }

  private:
    TweenAlphaObject tween;
};

namespace animate_detail {
// Sets canStart once the clock has passed startTime + delay.
void CheckDelay(BaseTweenObject& tween);
// True while the eased step of `tween` at the clock now is inside its duration.
bool InsideDuration(const BaseTweenObject& tween);
// Elapsed time of `tween` since its delay passed.
float TweenTime(const BaseTweenObject& tween);
}  // namespace animate_detail

}  // namespace hop
