#include "animate/camera_audio_keyframes.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/runtime/time.h"

namespace hop {

using animate_detail::Live;
using animate_detail::SameClass;

namespace {
// Moves `value` towards `target` by the grown fraction; true while it has not arrived.
bool Approach(float& value, float target, float& elapsed, float speed, float minDistance) {
    elapsed += Time::deltaTime() * speed;
    value = Mathf::Lerp(value, target, elapsed);
    if (std::fabs(target - value) < minDistance) {
        value = target;
        return false;
    }
    return true;
}
}  // namespace

bool SizeCamOrtho::Update() {
    Camera* cam = Live(Cam, "SizeCamOrtho", "its camera");
    if (!cam) return false;
    return Approach(cam->orthographicSize, Target, Elapsed, Speed, MinArrivalDistance);
}

bool SizeCamOrtho::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Cam == Cam;
}

bool MusicFade::Update() {
    AudioSource* audio = Live(Audio, "MusicFade", "its audio source");
    if (!audio) return false;
    return Approach(audio->volume, Target, Elapsed, Speed, MinArrivalDistance);
}

bool MusicFade::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Audio == Audio;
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
