#pragma once
// The numbers that give a run its feel, in one place. Lengths are world units (the play camera's
// view is 14 units high), times seconds, angles degrees about the view axis (z). Changing any of
// them changes how runs play, and so every recorded run and the board's replays of them.
namespace hop::tuning {

// The world's gravity along y, units/s^2 (set when a run's scene starts).
inline constexpr float kGravity = -25.0f;
// The ball's upward speed right after a tap, units/s: the tap replaces the velocity, so every hop
// rises the same whatever the ball was doing.
inline constexpr float kHopSpeed = 10.0f;
// How fast the play scene scrolls to the right, units/s.
inline constexpr float kScrollSpeed = 7.0f;

// The ball tilts nose-up on a tap and sinks back on the release, each a linear turn.
inline constexpr float kTiltOnTap = 10.0f;         // degrees
inline constexpr float kTiltOnTapTime = 0.1f;      // s
inline constexpr float kTiltOnRelease = -5.0f;     // degrees
inline constexpr float kTiltOnReleaseTime = 0.5f;  // s

// A new obstacle every this many seconds of game time while a run is on.
inline constexpr float kObstacleInterval = 1.5f;
// The first world's obstacles are placed at a random height in this range, units.
inline constexpr float kFirstWorldLowest = -2.2f;
inline constexpr float kFirstWorldHighest = 2.7f;

}  // namespace hop::tuning
