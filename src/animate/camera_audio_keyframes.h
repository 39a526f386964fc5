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
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/camera.h"

namespace hop {

/// The fields of the shared rule above.
class ApproachKeyFrame : public KeyFrameBase {
  public:
    static constexpr float MinArrivalDistance = 0.01f;

    ApproachKeyFrame(int id, float target, float speed)
        : KeyFrameBase(id), Speed(speed), Target(target) {}

    float Speed = 0;
    float Target = 0;
    float Elapsed = 0;

    void Start() override { Elapsed = 0; }

  protected:
    /// Moves `value` one step towards Target; false once it has arrived.
    bool Approach(float& value);
};

/// Orthographic size of a camera.
class SizeCamOrtho : public ApproachKeyFrame {
  public:
    SizeCamOrtho(int id, Camera* c, float target, float speed)
        : ApproachKeyFrame(id, target, speed), Cam(c) {}
    /// On the scene's main camera at construction.
    SizeCamOrtho(int id, float target, float speed)
        : SizeCamOrtho(id, Camera::main(), target, speed) {}

    Ref<Camera> Cam;

    bool Update() override;
    /// Gives way to another SizeCamOrtho of the same camera.
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        return animate_detail::SameClassAndField(*this, other, &SizeCamOrtho::Cam);
    }
};

/// Volume of an audio source.
class MusicFade : public ApproachKeyFrame {
  public:
    MusicFade(int id, AudioSource* a, float target, float speed)
        : ApproachKeyFrame(id, target, speed), Audio(a) {}

    Ref<AudioSource> Audio;

    bool Update() override;
    /// Gives way to another MusicFade of the same source.
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        return animate_detail::SameClassAndField(*this, other, &MusicFade::Audio);
    }
};

enum class CameraSettingsFlags : int32_t {
    Fov = 1,
    Position = 2,
    Rotation = 4,
    Scale = 8,
    TurnOffAutoCam = 16
};

constexpr CameraSettingsFlags operator|(CameraSettingsFlags a, CameraSettingsFlags b) {
    return static_cast<CameraSettingsFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(CameraSettingsFlags flags, CameraSettingsFlags bit) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(bit)) != 0;
}

/// Applies the flagged settings to a camera in its first update and ends there. TurnOffAutoCam
/// has no effect.
class CameraSettings : public KeyFrameBase {
  public:
    CameraSettings(int id, Camera* cam, float fov, Vector3 pos, Quaternion rot, Vector3 scale,
                   CameraSettingsFlags flags)
        : KeyFrameBase(id),
          Cam(cam),
          Fov(fov),
          Position(pos),
          Rotation(rot),
          Scale(scale),
          Flags(flags) {}

    Ref<Camera> Cam;
    float Fov = 0;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;
    CameraSettingsFlags Flags;

    bool Update() override;
    /// Gives way to any other CameraSettings.
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        return typeid(other) == typeid(*this);
    }
};

}  // namespace hop
