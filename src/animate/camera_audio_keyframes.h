#pragma once
// Keyframes on a camera and an audio source.
//
// SizeCamOrtho and MusicFade share one rule: each frame the value moves from where it is towards
// Target by the fraction Elapsed (which grows by frame time x Speed), so it starts slowly and
// arrives at the latest after 1/Speed seconds; within 0.01 it is set to Target and the keyframe
// ends.
#include <cstdint>

#include "animate/keyframe.h"
#include "platform/audio/audio_source.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/render/camera.h"

namespace hop {

// Orthographic size of a camera.
class SizeCamOrtho : public IAnimateKeyFrame {
  public:
    static constexpr float MinArrivalDistance = 0.01f;

    SizeCamOrtho(int id, Camera* c, float target, float speed)
        : Cam(c), Speed(speed), Target(target), Id(id) {}
    // On the scene's main camera at construction.
    SizeCamOrtho(int id, float target, float speed)
        : SizeCamOrtho(id, Camera::main(), target, speed) {}

    Ref<Camera> Cam;
    float Speed = 0;
    float Target = 0;
    float Elapsed = 0;
    int Id = 0;

    void Start() override { Elapsed = 0; }
    void Stop() override {}
    bool Update() override;
    // Gives way to another SizeCamOrtho of the same camera.
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }
};

// Volume of an audio source.
class MusicFade : public IAnimateKeyFrame {
  public:
    static constexpr float MinArrivalDistance = 0.01f;

    MusicFade(int id, AudioSource* a, float target, float speed)
        : Audio(a), Speed(speed), Target(target), Id(id) {}

    Ref<AudioSource> Audio;
    float Speed = 0;
    float Target = 0;
    float Elapsed = 0;
    int Id = 0;

    void Start() override { Elapsed = 0; }
    void Stop() override {}
    bool Update() override;
    // Gives way to another MusicFade of the same source.
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }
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

// Applies the flagged settings to a camera in its first update and ends there. TurnOffAutoCam
// has no effect.
class CameraSettings : public IAnimateKeyFrame {
  public:
    CameraSettings(int id, Camera* cam, float fov, Vector3 pos, Quaternion rot, Vector3 scale,
                   CameraSettingsFlags flags)
        : Cam(cam), Fov(fov), Position(pos), Rotation(rot), Scale(scale), Flags(flags), Id(id) {}

    Ref<Camera> Cam;
    float Fov = 0;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;
    CameraSettingsFlags Flags;
    int Id = 0;

    void Start() override {}
    void Stop() override {}
    bool Update() override;
    // Gives way to any other CameraSettings.
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        return typeid(other) == typeid(*this);
    }
    int GetId() const override { return Id; }
};

}  // namespace hop
