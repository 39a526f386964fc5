/*
 * Steps four speed-driven transform keyframes: Start captures where the transform stands, and each
 * Update writes the next pose and returns false on the frame that finishes. Start has to run
 * before Update, since the pose it stores is the base of the motion. Three of the classes
 * interpolate from that fixed base by an accumulated Elapsed, while the fourth applies angle
 * differences and so carries its own state from frame to frame. A source that is gone makes Update
 * return false without moving anything.
 */
#include "hop/animate/transform_keyframes.h"

#include "hop/platform/base/time.h"
#include "hop/platform/math/mathf.h"

namespace hop {

using animate_detail::Live;

// --- MoveToKeyFrame ---------------------------------------------------------------------------
void MoveToKeyFrame::Start() {
    if (Transform* t = Source.get()) StartPos = t->localPosition();
    isPlaying = true;
    Elapsed = 0;
}

bool MoveToKeyFrame::Update() {
    Transform* t = Live(Source, "MoveToKeyFrame", "the transform");
    if (!t) return false;
    Elapsed += Time::deltaTime() * Speed;
    // The test is strict and also cuts the overshoot: at Speed 2 with frames of 0.3 s, Elapsed
    // goes 0.6, then 1.2, which becomes 1 so that the last write lands on Destination.
    if (Elapsed > 1) {
        Elapsed = 1;
        isPlaying = false;
    }
    t->SetLocalPosition(Vector3::Lerp(StartPos, Destination, Elapsed));
    return isPlaying;
}

// --- RotateToKeyFrame -------------------------------------------------------------------------
void RotateToKeyFrame::Start() {
    if (Transform* t = Source.get()) StartPos = t->localRotation();
    Elapsed = 0;
}

bool RotateToKeyFrame::Update() {
    Transform* t = Live(Source, "RotateToKeyFrame", "the transform");
    if (!t) return false;
    Elapsed += Time::deltaTime() * Speed;
    t->SetLocalRotation(Quaternion::Slerp(StartPos, Destination, Elapsed));
    // Measured on the rotation just written, so a start already this close ends on the first
    // Update.
    if (Quaternion::Angle(t->localRotation(), Destination) < MinArrivalDistance) {
        t->SetLocalRotation(Destination);
        return false;
    }
    return true;
}

// --- ScaleToKeyFrame --------------------------------------------------------------------------
void ScaleToKeyFrame::Start() {
    Elapsed = 0;
    if (Transform* t = Source.get()) StartPos = t->localScale();
}

bool ScaleToKeyFrame::Update() {
    Transform* t = Live(Source, "ScaleToKeyFrame", "the transform");
    if (!t) return false;
    Elapsed += Time::deltaTime() * Speed;
    t->SetLocalScale(Vector3::Lerp(StartPos, Destination, Elapsed));
    // The distance is absolute, not relative to the size: growing one axis from 0 to 0.04 finishes
    // on the first Update.
    if ((t->localScale() - Destination).magnitude() < MinArrivalDistance) {
        t->SetLocalScale(Destination);
        return false;
    }
    return true;
}

// --- RotateAroundKeyFrame ---------------------------------------------------------------------
RotateAroundKeyFrame::RotateAroundKeyFrame(int id, Transform* src, Vector3 point, Vector3 around,
                                           float end, float speed)
    : SourceKeyFrame(id, src), Speed(speed), EndAngle(end), Point(point), Around(around) {}

void RotateAroundKeyFrame::Start() {
    // The z angle is the base whatever axis Around holds. Both fields start equal, so the first
    // increment holds only the first frame's turn.
    if (Transform* t = Source.get()) curAngle = lastAngle = t->localEulerAngles().z;
    Elapsed = 0;
}

bool RotateAroundKeyFrame::Update() {
    Transform* t = Live(Source, "RotateAroundKeyFrame", "the transform");
    if (!t) return false;
    // Interpolates from the current angle, so the steps shrink: from 0 to 90 at Speed 5 with
    // frames of 0.1 s, the angle goes 45, 67.5, 78.75.
    curAngle = Mathf::Lerp(curAngle, EndAngle, Time::deltaTime() * Speed);
    if (Mathf::Abs(curAngle - EndAngle) < MinArrivalDistance) {
        // RotateAround takes an increment, so only the rest since lastAngle is applied here;
        // passing EndAngle itself would add the whole angle again.
        t->RotateAround(Point, Around, EndAngle - lastAngle);
        lastAngle = EndAngle;
        return false;
    }
    t->RotateAround(Point, Around, curAngle - lastAngle);
    lastAngle = curAngle;
    return true;
}

}  // namespace hop
