#include "animate/transform_keyframes.h"

#include "platform/math/mathf.h"
#include "platform/runtime/time.h"

namespace hop {

using animate_detail::Live;
using animate_detail::SameClass;

// --- MoveToKeyFrame ---------------------------------------------------------------------------
MoveToKeyFrame::MoveToKeyFrame(int id, Transform* src, Vector3 dst, float speed)
    : Source(src), Destination(dst), Speed(speed), Id(id) {}

void MoveToKeyFrame::Start() {
    if (Transform* t = Source.get()) StartPos = t->localPosition();
    isPlaying = true;
    Elapsed = 0;
}

bool MoveToKeyFrame::Update() {
    Transform* t = Live(Source, "MoveToKeyFrame", "the transform");
    if (!t) return false;
    Elapsed += Time::deltaTime() * Speed;
    if (Elapsed > 1) {
        Elapsed = 1;
        isPlaying = false;
    }
    t->SetLocalPosition(Vector3::Lerp(StartPos, Destination, Elapsed));
    return isPlaying;
}

bool MoveToKeyFrame::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Source == Source;
}

// --- RotateToKeyFrame -------------------------------------------------------------------------
RotateToKeyFrame::RotateToKeyFrame(int id, Transform* src, Quaternion dst, float speed)
    : Source(src), Destination(dst), Speed(speed), Id(id) {}

void RotateToKeyFrame::Start() {
    if (Transform* t = Source.get()) StartPos = t->localRotation();
    Elapsed = 0;
}

bool RotateToKeyFrame::Update() {
    Transform* t = Live(Source, "RotateToKeyFrame", "the transform");
    if (!t) return false;
    Elapsed += Time::deltaTime() * Speed;
    t->SetLocalRotation(Quaternion::Slerp(StartPos, Destination, Elapsed));
    if (Quaternion::Angle(t->localRotation(), Destination) < MinArrivalDistance) {
        t->SetLocalRotation(Destination);
        return false;
    }
    return true;
}

bool RotateToKeyFrame::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Source == Source;
}

// --- ScaleToKeyFrame --------------------------------------------------------------------------
ScaleToKeyFrame::ScaleToKeyFrame(int id, Transform* src, Vector3 dst, float speed)
    : Source(src), Destination(dst), Speed(speed), Id(id) {}

void ScaleToKeyFrame::Start() {
    Elapsed = 0;
    if (Transform* t = Source.get()) StartPos = t->localScale();
}

bool ScaleToKeyFrame::Update() {
    Transform* t = Live(Source, "ScaleToKeyFrame", "the transform");
    if (!t) return false;
    Elapsed += Time::deltaTime() * Speed;
    t->SetLocalScale(Vector3::Lerp(StartPos, Destination, Elapsed));
    if ((t->localScale() - Destination).magnitude() < MinArrivalDistance) {
        t->SetLocalScale(Destination);
        return false;
    }
    return true;
}

bool ScaleToKeyFrame::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Source == Source;
}

// --- RotateAroundKeyFrame ---------------------------------------------------------------------
RotateAroundKeyFrame::RotateAroundKeyFrame(int id, Transform* src, Vector3 point, Vector3 around,
                                           float end, float speed)
    : Source(src), Speed(speed), EndAngle(end), Point(point), Around(around), Id(id) {}

void RotateAroundKeyFrame::Start() {
    if (Transform* t = Source.get()) curAngle = lastAngle = t->localEulerAngles().z;
    Elapsed = 0;
}

bool RotateAroundKeyFrame::Update() {
    Transform* t = Live(Source, "RotateAroundKeyFrame", "the transform");
    if (!t) return false;
    curAngle = Mathf::Lerp(curAngle, EndAngle, Time::deltaTime() * Speed);
    if (Mathf::Abs(curAngle - EndAngle) < MinArrivalDistance) {
        t->RotateAround(Point, Around, EndAngle - lastAngle);
        lastAngle = EndAngle;
        return false;
    }
    t->RotateAround(Point, Around, curAngle - lastAngle);
    lastAngle = curAngle;
    return true;
}

bool RotateAroundKeyFrame::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Source == Source;
}

}  // namespace hop
