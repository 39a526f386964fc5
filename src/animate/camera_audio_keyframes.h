#pragma once
/// \file
/// Keyframes on a camera and an audio source.
///
/// SizeCamOrtho and MusicFade share one rule: each frame the value moves from where it is towards
/// Target by the fraction Elapsed (which grows by frame time x Speed), so it starts slowly and
/// arrives at the latest after 1/Speed seconds; within 0.01 it is set to Target and the keyframe
/// ends.
#include <cstdint>

#include "hop/animate/keyframe.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"

namespace hop {

class AudioSource;
class Camera;

/// The fields of the shared rule above.
class ApproachKeyFrame : public KeyFrameBase {
  public:
    static constexpr float MinArrivalDistance = 0.01f;  ///< Arrival distance to Target.

    /// `speed`: Elapsed grows by frame time x speed (arrival after at most 1/speed seconds).
    ApproachKeyFrame(int id, float target, float speed)
        : KeyFrameBase(id), Speed(speed), Target(target) {}

    float Speed = 0;    ///< Growth of Elapsed a second.
    float Target = 0;   ///< The value arrived at.
    float Elapsed = 0;  ///< The fraction of the remaining way covered this frame; 0 at Start.

    void Start() override { Elapsed = 0; }

  protected:
    /// Moves `value` one step towards Target; false once it has arrived.
    bool Approach(float& value);
};

/// Orthographic size of a camera.
class SizeCamOrtho : public ApproachKeyFrame {
  public:
    /// Brings `c`'s orthographic size (world units, half the view's height) to `target`; `c`
    /// is not owned, and a destroyed one ends the keyframe.
    SizeCamOrtho(int id, Camera* c, float target, float speed);
    /// On the scene's main camera at construction.
    SizeCamOrtho(int id, float target, float speed);

    Ref<Camera> Cam;  ///< The camera changed.

    bool Update() override;
    /// Gives way to another SizeCamOrtho of the same camera.
    bool IsEqual(const IAnimateKeyFrame& other) const override;
};

/// Volume of an audio source.
class MusicFade : public ApproachKeyFrame {
  public:
    /// Brings `a`'s volume (0..1) to `target`; `a` is not owned, and a destroyed one ends the
    /// keyframe.
    MusicFade(int id, AudioSource* a, float target, float speed);

    Ref<AudioSource> Audio;  ///< The source faded.

    bool Update() override;
    /// Gives way to another MusicFade of the same source.
    bool IsEqual(const IAnimateKeyFrame& other) const override;
};

/// Which settings a CameraSettings keyframe applies; combine them with `|`.
enum class CameraSettingsFlags : int32_t {
    Fov = 1,
    Position = 2,
    Rotation = 4,
    Scale = 8,
    TurnOffAutoCam = 16
};

/// The union of two sets of flags.
constexpr CameraSettingsFlags operator|(CameraSettingsFlags a, CameraSettingsFlags b) {
    return static_cast<CameraSettingsFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
/// True when `flags` contains `bit`.
constexpr bool HasFlag(CameraSettingsFlags flags, CameraSettingsFlags bit) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(bit)) != 0;
}

/// Applies the flagged settings to a camera in its first update and ends there. TurnOffAutoCam
/// has no effect.
class CameraSettings : public KeyFrameBase {
  public:
    /// Applies to `cam` (not owned) the values whose flags are set in `flags`.
    CameraSettings(int id, Camera* cam, float fov, Vector3 pos, Quaternion rot, Vector3 scale,
                   CameraSettingsFlags flags);

    Ref<Camera> Cam;            ///< The camera; a destroyed one is reported and the keyframe ends.
    float Fov = 0;              ///< Vertical field of view, degrees (flag Fov).
    Vector3 Position;           ///< Local position of the camera's transform (flag Position).
    Quaternion Rotation;        ///< Local rotation (flag Rotation).
    Vector3 Scale;              ///< Local scale (flag Scale).
    CameraSettingsFlags Flags;  ///< The settings applied.

    bool Update() override;
    /// Gives way to any other CameraSettings.
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        return typeid(other) == typeid(*this);
    }
};

}  // namespace hop
