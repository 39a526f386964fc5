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
    static constexpr float MinArrivalDistance = 0.05f;  ///< Arrival angle, degrees.

    /// Turns `src`'s object to `dst` degrees; `speed` is the fraction of the remaining way a
    /// second.
    AnnRotateToKeyFrame(int id, Animation2D* src, float dst, float speed)
        : SourceKeyFrame(id, src), Destination(dst), Speed(speed) {}

    float Destination = 0;  ///< Degrees about z.
    float Speed = 0;        ///< Fraction of the remaining way a second.
    /// The angle the keyframe starts from; not taken from the sprite (0 unless the caller sets it).
    float StartPos = 0;
    float Elapsed = 0;  ///< Sum of the frame steps (frame time x Speed) since Start.

    void Start() override;
    bool Update() override;
    /// The angle written last (degrees); StartPos after Start.
    float CurrentValue() const { return Current; }

  private:
    float Current = 0;
};

/// Progress model on a 2D point: TargetPos goes from StartPos to Destination in 1/Speed seconds and
/// is left for callers to read; the sprite itself is not changed.
class MoveToAnimation2DKeyFrame : public ProgressKeyFrame<Ref<Animation2D>, Vector2> {
  public:
    static constexpr float MinArrivalDistance = 0.005f;  ///< Ends once TargetPos is this near.

    /// (id, sprite, destination point, speed in progress a second); StartPos is the caller's to
    /// set.
    using ProgressKeyFrame::ProgressKeyFrame;

    Vector2 TargetPos;  ///< The point at the current progress.

    void Start() override { Elapsed = 0; }
    bool Update() override;
};

/// Plays clip EventName (with an optional frame callback) and ends in the first update after the
/// sprite's Finished; stopping it stops the sprite with its Finished signal.
class PlayAnimation2DKeyFrame : public KeyFrameBase {
  public:
    static constexpr float MinArrivalDistance = 0.05f;  ///< Not used by this keyframe.

    /// Plays clip `eventName` of `anim` (not owned).
    PlayAnimation2DKeyFrame(int id, Animation2D* anim, int eventName)
        : KeyFrameBase(id), Source(anim), EventName(eventName) {}
    /// As above, and sets `hdlr` as the sprite's callback for frame `evtFrame` on Start.
    PlayAnimation2DKeyFrame(int id, Animation2D* anim, int eventName, int evtFrame,
                            Animation2DEventHandler hdlr)
        : KeyFrameBase(id),
          Source(anim),
          EventName(eventName),
          handler(std::move(hdlr)),
          frameNo(evtFrame) {}
    ~PlayAnimation2DKeyFrame() override;

    Ref<Animation2D> Source;  ///< The sprite played; a destroyed one ends the keyframe at Start.
    int EventName = 0;        ///< Index of the clip played.
    bool Playing = false;     ///< True from Start until the sprite's Finished or Stop.
    Animation2DEventHandler handler;  ///< Frame callback set on Start (with frameNo >= 0).
    int frameNo = -1;                 ///< Frame of the callback; -1 for none.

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
    /// Shows (`show`) or hides `src`'s object when executed; `src` is not owned.
    SetVisibleAnimation2D(Animation2D* src, bool show) : Source(src), IsVisible(show) {}
    Ref<Animation2D> Source;  ///< The sprite; a destroyed one is reported and left alone.
    bool IsVisible = false;   ///< Show (true) or hide.
    void Execute() override;
};

}  // namespace hop
