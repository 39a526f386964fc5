/*
 * Moves a camera's orthographic size or an audio source's volume towards a target frame by frame,
 * or applies chosen camera settings in one go. Each Update first resolves its object through Live
 * and ends the keyframe when that yields null. The two gradual keyframes then pass the object's
 * own field by reference to Approach and return its result.
 */
#include "hop/animate/camera_audio_keyframes.h"

#include <cmath>

#include "hop/platform/audio/audio_source.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/math/mathf.h"
#include "hop/platform/render/camera.h"

namespace hop {

using animate_detail::Live;

// Elapsed grows before the step, and each step starts from the current value, so the steps
// compound. With Speed 1, frames of 0.1 s and a way from 0 to 10, the value goes 1, 2.8, 4.96.
bool ApproachKeyFrame::Approach(float& value) {
    Elapsed += Time::deltaTime() * Speed;
    value = Mathf::Lerp(value, Target, Elapsed);
    if (std::fabs(Target - value) < MinArrivalDistance) {
        value = Target;
        return false;
    }
    return true;
}

SizeCamOrtho::SizeCamOrtho(int id, Camera* c, float target, float speed)
    : ApproachKeyFrame(id, target, speed), Cam(c) {}

// The main camera is looked up once, here; a later change of main camera does not redirect the
// keyframe.
SizeCamOrtho::SizeCamOrtho(int id, float target, float speed)
    : SizeCamOrtho(id, Camera::main(), target, speed) {}

bool SizeCamOrtho::IsEqual(const IAnimateKeyFrame& other) const {
    return animate_detail::SameClassAndField(*this, other, &SizeCamOrtho::Cam);
}

bool SizeCamOrtho::Update() {
    Camera* cam = Live(Cam, "SizeCamOrtho", "its camera");
    if (!cam) return false;
    return Approach(cam->orthographicSize);
}

MusicFade::MusicFade(int id, AudioSource* a, float target, float speed)
    : ApproachKeyFrame(id, target, speed), Audio(a) {}

bool MusicFade::IsEqual(const IAnimateKeyFrame& other) const {
    return animate_detail::SameClassAndField(*this, other, &MusicFade::Audio);
}

bool MusicFade::Update() {
    AudioSource* audio = Live(Audio, "MusicFade", "its audio source");
    if (!audio) return false;
    return Approach(audio->volume);
}

CameraSettings::CameraSettings(int id, Camera* cam, float fov, Vector3 pos, Quaternion rot,
                               Vector3 scale, CameraSettingsFlags flags)
    : KeyFrameBase(id),
      Cam(cam),
      Fov(fov),
      Position(pos),
      Rotation(rot),
      Scale(scale),
      Flags(flags) {}

bool CameraSettings::Update() {
    Camera* cam = Live(Cam, "CameraSettings", "its camera");
    if (!cam) return false;
    // Flags are tested one by one, so Position | Scale (2 | 8 = 10) leaves field of view and
    // rotation as they are.
    if (HasFlag(Flags, CameraSettingsFlags::Fov)) cam->fieldOfView = Fov;
    if (HasFlag(Flags, CameraSettingsFlags::Position)) cam->transform()->SetLocalPosition(Position);
    if (HasFlag(Flags, CameraSettingsFlags::Rotation)) cam->transform()->SetLocalRotation(Rotation);
    if (HasFlag(Flags, CameraSettingsFlags::Scale)) cam->transform()->SetLocalScale(Scale);
    return false;
}

}  // namespace hop
