#include "hop/animate/camera_audio_keyframes.h"

#include <cmath>

#include "hop/platform/base/time.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/math/mathf.h"

namespace hop {

using animate_detail::Live;

bool ApproachKeyFrame::Approach(float& value) {
    Elapsed += Time::deltaTime() * Speed;
    value = Mathf::Lerp(value, Target, Elapsed);
    if (std::fabs(Target - value) < MinArrivalDistance) {
        value = Target;
        return false;
    }
    return true;
}

bool SizeCamOrtho::Update() {
    Camera* cam = Live(Cam, "SizeCamOrtho", "its camera");
    if (!cam) return false;
    return Approach(cam->orthographicSize);
}

bool MusicFade::Update() {
    AudioSource* audio = Live(Audio, "MusicFade", "its audio source");
    if (!audio) return false;
    return Approach(audio->volume);
}

bool CameraSettings::Update() {
    Camera* cam = Live(Cam, "CameraSettings", "its camera");
    if (!cam) return false;
    if (HasFlag(Flags, CameraSettingsFlags::Fov)) cam->fieldOfView = Fov;
    if (HasFlag(Flags, CameraSettingsFlags::Position)) cam->transform()->SetLocalPosition(Position);
    if (HasFlag(Flags, CameraSettingsFlags::Rotation)) cam->transform()->SetLocalRotation(Rotation);
    if (HasFlag(Flags, CameraSettingsFlags::Scale)) cam->transform()->SetLocalScale(Scale);
    return false;
}

}  // namespace hop
