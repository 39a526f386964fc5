#pragma once
/// \file
/// Value tweening: moves, rotates or scales an object to a target over a time.
///
///     Tween::RotateTo(ball, {0, 0, 10}, 0.1f, {.ease = TweenEase::Linear, .space = Space::World});
///     Tween::MoveTo(go, {x, 2, z}, 1.0f, {.space = Space::Local, .loop = LoopType::PingPong});
///
/// A tween starts from the object's value when it is created and advances on every frame after
/// that one, after the behaviours' Update (TweenSystem). Its last step lands exactly on the
/// target. A new tween of the same kind on an object replaces the running one; tweens of other
/// kinds run alongside. A tween waits while its object is inactive and ends with the object.
///
/// Space::World tweens the world value, Space::Local (Space::Self) the value relative to the
/// parent. Scale is always the local scale. Rotations go per Euler angle the short way round.
///
/// Each tween is a frame-time track of the motion core (hop/platform/math/track.h): its value is
/// the start value lerped towards the target by the eased progress (Evaluate). Its pass rule, a
/// removal right after its end, is the first of hop/platform/math/motion_rules.h.
#include "hop/platform/core/transform.h"
#include "hop/platform/math/ease.h"
#include "hop/platform/math/track.h"
#include "hop/platform/math/vector.h"

namespace hop {

class GameObject;

/// The tween's curve: any easing kind (TweenEase::Linear, constant speed; TweenEase::EaseInBack,
/// which backs off a little before heading for the target; and the others of Ease). LoopType, what
/// a tween does at the end of a pass, is the track's (hop/platform/math/track.h).
using TweenEase = Ease;

/// How a tween runs.
struct TweenOptions {
    TweenEase ease = TweenEase::Linear;  ///< the curve
    Space space = Space::World;          ///< world or local values (scale is always local)
    LoopType loop = LoopType::None;      ///< what happens after a pass
};

/// What a tween changes: one of each kind runs per object.
enum class TweenKind { Move, Rotate, Scale };

/// Starts and stops tweens (see the file's description).
class Tween {
  public:
    /// Moves `go` to `position` in `time` seconds.
    static void MoveTo(GameObject* go, Vector3 position, float time, TweenOptions options = {});
    /// Turns `go` to the Euler angles `eulerAngles` (degrees) in `time` seconds.
    static void RotateTo(GameObject* go, Vector3 eulerAngles, float time,
                         TweenOptions options = {});
    /// Scales `go` to `scale` in `time` seconds.
    static void ScaleTo(GameObject* go, Vector3 scale, float time, TweenOptions options = {});

    /// Stops the object's tweens (of one kind, or all), leaving it where it is.
    ///@{
    static void Stop(GameObject* go);
    static void Stop(GameObject* go, TweenKind kind);
    ///@}
    /// Whether a tween of `kind` runs on `go`.
    static bool IsRunning(const GameObject* go, TweenKind kind);
    /// Tweens running in the current engine.
    static int runningCount();

    /// The curve: progress in [0, 1] to eased progress (EaseInBack goes below 0 first), the
    /// easing equation of `ease` from 0 by 1 over a duration of 1; 0 for a kind outside Ease.
    static float Evaluate(TweenEase ease, float t);
};

}  // namespace hop
