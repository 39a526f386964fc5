#pragma once
/// \file
/// The motion core's pass rules, in one place: when each front-end of the track stepper
/// (hop/platform/math/track.h) advances within an engine frame, what time it reads, and what a
/// change made during its pass does. The front-ends' headers refer here.
///
/// Within one engine frame (Engine::Frame), in this order:
///
/// 1. **Behaviours' Update**, in the order their components were attached. Three front-ends are
///    behaviours and advance here, each at its own component's turn:
///    - the keyframe scheduler (Animate, one per scene),
///    - StageTween (one per object it moves),
///    - the sprite clock (AnimationContainer, one per scene).
/// 2. **Systems' OnUpdate**: Tween's own pass (TweenSystem, kOrderTween), after every Update.
///
/// Tests pin this order (tests/animate/motion_order_test.cpp); keep it.
///
/// **Tween** (frame time, Time::deltaTime). A tween started during a frame takes its first step in
/// the next frame's pass. The pass calls no handler: it writes transforms only. A tween whose last
/// step lands leaves the list in that same pass; a Start or Stop (from a behaviour, never from
/// within the pass) takes effect at once, and a new tween of a kind replaces the running one.
///
/// **The keyframe scheduler** (Animate; the eased keyframes read the clock, Time::time, the
/// progress keyframes and groups frame time). Its own per-frame pass (Animate::Update) updates each
/// running keyframe in start order. Keyframes may be started or stopped from inside an Update or a
/// Finished handler: a stopped entry is cleared to null in place and the list is compacted when
/// the pass ends, so positions do not shift under the pass. The entry removed right after a
/// Finished handler is always the keyframe that finished; keyframes started during the pass are
/// appended and updated in the same pass. A pass updates a keyframe at most once: one that
/// finished (or ran) in this pass and is started again during it, by its own Finished handler for
/// instance, has its first update in the next pass. A keyframe or handler that destroys the
/// scheduler (or its scene) ends the pass there.
///
/// **StageTween** (the clock, Time::time). Its pass runs no handler. Each tween waits for its
/// delay, then takes its start value from the object and ends the running tweens of its kind that
/// were added at another time. It writes the eased value of every frame, including that of the
/// frame which passes the end: the curve's overshoot past its target is written, and the tween
/// ends then (no snap to the target, unlike the eased keyframes). A tween added during a frame
/// at run time (TweenPosition and its kin) is stepped from the component's next Update on.
///
/// **The sprite clock** (AnimationContainer; frame time). Its pass ticks every playing
/// Animation2D once, in registration order, and a tick may run handlers (FrameChanged, frame
/// events, Finished) that start, stop or destroy sprites. Removals asked for during the pass are
/// deferred until it is over, so the pass never skips or repeats an entry (a play started again
/// in the pass calls its removal off); a sprite destroyed during the pass leaves at once and its
/// slot is skipped; a component that starts playing during the pass is ticked in the same pass. A
/// handler that destroys the container ends the pass.
