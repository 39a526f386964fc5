#pragma once
/// \class hop::Animate
/// Animate: the scene-wide keyframe scheduler (one per scene, reached through Instance()).
///
/// Callers build a keyframe and hand it to StartKeyFrame; every frame the update pass calls each
/// running keyframe's Update, in start order, until it reports that it is done; the scheduler then
/// stops it, raises Finished with its id and drops it. Starting a keyframe first replaces the first
/// running keyframe that gives way to it (IsEqual), without Finished. Ids are the caller's and need
/// not be unique.
///
/// Its pass rule (keyframes started or stopped from inside an Update or a Finished handler, the
/// removal right after Finished, one update per pass) is the keyframe scheduler's in
/// hop/platform/math/motion_rules.h; the eased keyframes step the motion core's clock tracks.
///
/// The keyframe classes are declared in their own headers (animate/keyframes.h includes them all)
/// and are also reachable under Animate (Animate::MoveToKeyFrame); a new keyframe kind is a new
/// class implementing IAnimateKeyFrame, and the scheduler needs no change. Each shortcut builds one
/// keyframe and starts it: animate_shortcuts.cpp defines those of the transform, eased and group
/// keyframes, sprite_shortcuts.cpp those of the sprite, camera and audio keyframes
/// (Animation2DMoveTo, AnnRotateTo, PlayAnimation2D, CamSizeLerp and AudioFade).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hop/animate/interpolations.h"
#include "hop/animate/keyframe.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/event.h"
#include "hop/platform/math/ease.h"
#include "hop/platform/math/equations.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"

namespace hop {

class Transform;
class Material;
class Camera;
class AudioSource;
class Animation2D;

/// Keyframes and commands (see their headers). The sprite, material, camera and audio kinds are
/// defined with those subsystems; CameraSettingsFlags is defined as `enum class : int32_t`.
class MoveToKeyFrame;
class RotateToKeyFrame;
class ScaleToKeyFrame;
class RotateAroundKeyFrame;
class AnnRotateToKeyFrame;
class MoveToAnimation2DKeyFrame;
class MoveToKeyFrameParam;
class RotateToKeyFrameParam;
class ScaleToKeyFrameParam;
class AlphaToParam;
class SequenceKeyFrame;
class SimultaneousKeyFrame;
class TimeKeyFrame;
class DelayKeyframe;
class SleepKeyFrame;
class CommandGroupKeyFrame;
class InvokeDelagate;
class EaseFloatKeyFrame;
class SetVisibleAnimation2D;
class SetLocalPosition;
class SetLocalScale;
class TextureLerp;
class TextureLerpNoAlpha;
class ColorLerp;
class SizeCamOrtho;
class MusicFade;
class CameraSettings;
enum class CameraSettingsFlags : int32_t;
class PlayAnimation2DKeyFrame;

/// Called with the id of a keyframe that finished.
using AnimateEventHandler = Delegate<int>;

class Animate : public Behaviour {
  public:
    /// The keyframe and command classes, also reachable under Animate (Animate::MoveToKeyFrame).
    ///@{
    using IAnimateKeyFrame = ::hop::IAnimateKeyFrame;
    using ICommand = ::hop::ICommand;
    using Interpolations = AnimateInterpolations;

    using MoveToKeyFrame = ::hop::MoveToKeyFrame;
    using RotateToKeyFrame = ::hop::RotateToKeyFrame;
    using ScaleToKeyFrame = ::hop::ScaleToKeyFrame;
    using RotateAroundKeyFrame = ::hop::RotateAroundKeyFrame;
    using AnnRotateToKeyFrame = ::hop::AnnRotateToKeyFrame;
    using MoveToAnimation2DKeyFrame = ::hop::MoveToAnimation2DKeyFrame;
    using MoveToKeyFrameParam = ::hop::MoveToKeyFrameParam;
    using RotateToKeyFrameParam = ::hop::RotateToKeyFrameParam;
    using ScaleToKeyFrameParam = ::hop::ScaleToKeyFrameParam;
    using AlphaToParam = ::hop::AlphaToParam;
    using SequenceKeyFrame = ::hop::SequenceKeyFrame;
    using SimultaneousKeyFrame = ::hop::SimultaneousKeyFrame;
    using TimeKeyFrame = ::hop::TimeKeyFrame;
    using DelayKeyframe = ::hop::DelayKeyframe;
    using SleepKeyFrame = ::hop::SleepKeyFrame;
    using CommandGroupKeyFrame = ::hop::CommandGroupKeyFrame;
    using InvokeDelagate = ::hop::InvokeDelagate;
    using EaseFloatKeyFrame = ::hop::EaseFloatKeyFrame;
    using SetVisibleAnimation2D = ::hop::SetVisibleAnimation2D;
    using SetLocalPosition = ::hop::SetLocalPosition;
    using SetLocalScale = ::hop::SetLocalScale;
    using TextureLerp = ::hop::TextureLerp;
    using TextureLerpNoAlpha = ::hop::TextureLerpNoAlpha;
    using ColorLerp = ::hop::ColorLerp;
    using SizeCamOrtho = ::hop::SizeCamOrtho;
    using MusicFade = ::hop::MusicFade;
    using CameraSettings = ::hop::CameraSettings;
    using CameraSettingsFlags = ::hop::CameraSettingsFlags;
    using PlayAnimation2DKeyFrame = ::hop::PlayAnimation2DKeyFrame;
    ///@}

    /// Easing functions by Ease value, for EaseFloatKeyFrame: Linear, EaseInQuad, EaseOutQuad,
    /// EaseInOutQuad.
    static inline std::array<EaseFloat, 4> FloatDelegates = {
        &Equations::EaseNone, &Equations::EaseInQuad, &Equations::EaseOutQuad,
        &Equations::EaseInOutQuad};
    /// When set, the next sequence that finishes a child ends there and clears the flag.
    static inline bool StopSequence = false;

    /// The running top-level keyframes, in start order. During the update pass, entries stopped
    /// in that pass read as null until it ends. Started with Play, ended with Stop.
    const std::vector<KeyFramePtr>& Animations() const { return animations_; }

    /// Raised with a keyframe's id when a top-level keyframe ends by itself, and by sequence and
    /// parallel groups for each child that ends. Subscribe/Unsubscribe (or += / -=) add and
    /// remove handlers.
    Event<int> Finished;

    /// The scene's scheduler: the cached one, or else the first Animate of the loaded scene
    /// (initialised on the way). Null, after logging that one is needed, when there is none.
    static Animate* Instance();

    /// Makes the scheduler ready to run keyframes; safe to call more than once.
    void Initialize();

    /// Replaces the first running keyframe that gives way to `keyFrame` (no Finished), then
    /// appends `keyFrame` and starts it.
    void StartKeyFrame(const KeyFramePtr& keyFrame);
    /// The first running keyframe that gives way to `keyFrame`, or null.
    KeyFramePtr FindKeyframe(const IAnimateKeyFrame& keyFrame) const;
    /// As FindKeyframe, passing over `starter` and any group that holds it.
    KeyFramePtr FindKeyframe(const IAnimateKeyFrame& keyFrame,
                             const IAnimateKeyFrame* starter) const;
    /// Stops the keyframe and removes it from the running list when it is there. No Finished.
    void StopKeyFrame(const KeyFramePtr& keyFrame);
    /// Stops and removes every running keyframe with this id, in list order. No Finished.
    void Stop(int eventName);
    /// Stops and removes every keyframe running at the call, in list order. No Finished, as with
    /// Stop(id). Keyframes started by those Stops keep running.
    void StopAll();
    /// True while a top-level keyframe with this id runs (children of groups are not seen).
    bool IsPlaying(int eventName) const;
    /// True while this very keyframe is in the running list (a child of a group is not); false
    /// for null.
    ///@{
    bool IsPlaying(const KeyFramePtr& keyFrame) const;
    bool IsPlaying(const IAnimateKeyFrame* keyFrame) const;
    ///@}
    /// Writes one information line per running keyframe, in list order: "Animate: " and
    /// DescribeKeyFrame's text.
    void DebugLog() const;
    /// "<class> id <id>", e.g. "MoveToKeyFrame id 3".
    static std::string DescribeKeyFrame(const IAnimateKeyFrame& keyFrame);

    /// Raises Finished with `id` when there are subscribers.
    void OnFinished(int id);

    // --- shortcuts: build one keyframe and start it -------------------------------------------
    // The objects passed are not owned; the keyframe holds a Ref to them.
    /// A MoveToKeyFrame to a local position; speed is progress a second (1/speed seconds).
    void MoveTo(int id, Transform* transform, Vector3 destination, float speed);
    /// Eased; speed is the duration in seconds.
    void MoveTo(int id, Transform* transform, Vector3 destination, float speed, float delay,
                Ease ease);
    /// Eases the alpha of the material's main colour; speed is the duration in seconds.
    void AlphaTo(int id, Material* material, float destination, float speed, float delay,
                 Ease ease);
    /// A MoveToAnimation2DKeyFrame: computes a point (TargetPos) only; speed is progress a second.
    void Animation2DMoveTo(int id, Animation2D* animation, Vector2 destination, float speed);
    /// A RotateToKeyFrame to a local rotation; speed is progress a second.
    void RotateTo(int id, Transform* transform, Quaternion destination, float speed);
    /// Eased, to world Euler angles in degrees; speed is the duration in seconds.
    void RotateTo(int id, Transform* transform, Vector3 destination, float speed, float delay,
                  Ease ease);
    /// An AnnRotateToKeyFrame: turns the sprite's object to `destination` degrees about z; speed
    /// is the fraction of the remaining way a second.
    void AnnRotateTo(int id, Animation2D* animation, float destination, float speed);
    /// A ScaleToKeyFrame to a local scale; speed is progress a second.
    void ScaleTo(int id, Transform* transform, Vector3 destination, float speed);
    /// Eased local scale; speed is the duration in seconds.
    void ScaleTo(int id, Transform* transform, Vector3 destination, float speed, float delay,
                 Ease ease);
    /// A SequenceKeyFrame running `keyFrames` one after the other.
    void PlaySequence(int id, std::vector<KeyFramePtr> keyFrames);
    /// A sequence with id -1.
    void PlaySequence(std::vector<KeyFramePtr> keyFrames);
    /// A TimeKeyFrame running `keyFrame` for `time` seconds.
    void PlayTimeKeyFrame(int id, float time, KeyFramePtr keyFrame);
    /// A PlayAnimation2DKeyFrame playing clip `eventName` of the sprite.
    void PlayAnimation2D(int id, Animation2D* animation, int eventName);
    /// A RotateAroundKeyFrame: about the world `axis` through `point` to `endAngle` degrees; speed
    /// is the fraction of the remaining way a second.
    void RotateAroundLerp(int id, Transform* transform, Vector3 point, Vector3 axis, float endAngle,
                          float speed);
    /// A SizeCamOrtho easing the camera's orthographic size to `target`.
    void CamSizeLerp(int id, Camera* camera, float target, float speed);
    /// On the scene's main camera at the moment of the call.
    void CamSizeLerp(int id, float target, float speed);
    /// A MusicFade bringing the source's volume to `target` (0..1).
    void AudioFade(int id, AudioSource* audio, float target, float speed);

    // --- engine hooks ---------------------------------------------------------------------------
    void Start() override;
    /// The update pass.
    void Update() override;

  private:
    /// Removes the entry at `index` (cleared in place during the pass).
    void RemoveAt(std::size_t index);
    /// Numbers the update passes of every scheduler (see IAnimateKeyFrame::updatedInPass_).
    static inline std::uint64_t passes_ = 0;
    /// Index of that very object in animations_, or kNotFound.
    std::size_t IndexOf(const IAnimateKeyFrame* keyFrame) const;
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    static inline Ref<Animate> instance;
    std::vector<KeyFramePtr> animations_;  ///< the running top-level keyframes, in start order
    bool isInitialized = false;
    bool inPass_ = false;
    std::size_t cleared_ = 0;  ///< entries cleared during the current pass
};

}  // namespace hop
