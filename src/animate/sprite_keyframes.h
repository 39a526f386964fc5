#pragma once
/// \file
/// Keyframes and the command bound to a sprite animation (Animation2D).
///
/// AnnRotateToKeyFrame eases an angle in degrees and turns the sprite's object about its z axis by
/// it (the sprite's anchor sits on the object's origin, so the image turns about its anchor), then
/// has the sprite re-apply its current frame. MoveToAnimation2DKeyFrame only computes a point for
/// callers to read. PlayAnimation2DKeyFrame plays one clip and ends after it has finished.
#include "hop/animate/keyframe.h"
#include "hop/platform/math/vector.h"
#include "hop/sprite/animation2d.h"

namespace hop {

/// Approach model: each frame the angle covers the fraction frame time x Speed of the remaining
/// way; ends within 0.05 of Destination, which it then sets exactly.
class AnnRotateToKeyFrame : public SourceKeyFrame<Ref<Animation2D>> {
  public:
    static constexpr float MinArrivalDistance = 0.05f;

    AnnRotateToKeyFrame(int id, Animation2D* src, float dst, float speed)
        : SourceKeyFrame(id, src), Destination(dst), Speed(speed) {}

    float Destination = 0;
    float Speed = 0;
    /// The angle the keyframe starts from; not taken from the sprite (0 unless the caller sets it).
    float StartPos = 0;
    float Elapsed = 0;

    void Start() override;
    bool Update() override;
    float CurrentValue() const { return Current; }

  private:
    float Current = 0;
};

/// Progress model on a 2D point: TargetPos goes from StartPos to Destination in 1/Speed seconds and
/// is left for callers to read; the sprite itself is not changed.
class MoveToAnimation2DKeyFrame : public ProgressKeyFrame<Ref<Animation2D>, Vector2> {
  public:
    static constexpr float MinArrivalDistance = 0.005f;

    using ProgressKeyFrame::ProgressKeyFrame;

    Vector2 TargetPos;

    void Start() override { Elapsed = 0; }
    bool Update() override;
};

/// Plays clip EventName (with an optional frame callback) and ends in the first update after the
/// sprite's Finished; stopping it stops the sprite with its Finished signal.
class PlayAnimation2DKeyFrame : public KeyFrameBase {
  public:
    static constexpr float MinArrivalDistance = 0.05f;

    PlayAnimation2DKeyFrame(int id, Animation2D* anim, int eventName)
        : KeyFrameBase(id), Source(anim), EventName(eventName) {}
    PlayAnimation2DKeyFrame(int id, Animation2D* anim, int eventName, int evtFrame,
                            Animation2DEventHandler hdlr)
        : KeyFrameBase(id),
          Source(anim),
          EventName(eventName),
          handler(std::move(hdlr)),
          frameNo(evtFrame) {}
    ~PlayAnimation2DKeyFrame() override;

    Ref<Animation2D> Source;
    int EventName = 0;
    bool Playing = false;
    Animation2DEventHandler handler;
    int frameNo = -1;

    void Start() override;
    void Stop() override;
    bool Update() override { return Playing; }

  private:
    void OnAnimationFinished(Animation2D* source);
    Animation2DEventHandler Own() {
        return Animation2DEventHandler(this, &PlayAnimation2DKeyFrame::OnAnimationFinished);
    }
};

/// Shows or hides a sprite animation's object.
class SetVisibleAnimation2D : public ICommand {
  public:
    SetVisibleAnimation2D(Animation2D* src, bool show) : Source(src), IsVisible(show) {}
    Ref<Animation2D> Source;
    bool IsVisible = false;
    void Execute() override;
};

}  // namespace hop
