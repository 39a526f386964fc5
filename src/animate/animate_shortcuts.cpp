// Shortcuts of the scheduler for the transform, eased (fade included) and group keyframes: each
// builds one keyframe and starts it through StartKeyFrame, so replacement and Finished apply as
// usual.
#include "hop/animate/animate.h"
#include "hop/animate/eased_keyframes.h"
#include "hop/animate/group_keyframes.h"
#include "hop/animate/transform_keyframes.h"

namespace hop {

void Animate::MoveTo(int id, Transform* transform, Vector3 destination, float speed) {
    StartKeyFrame(std::make_shared<MoveToKeyFrame>(id, transform, destination, speed));
}

// The eased keyframe takes speed as a duration in seconds, not a rate, and reads the start
// position and clock time in its constructor. Since it is built here, just before StartKeyFrame,
// it eases from the position the transform has at this call.
void Animate::MoveTo(int id, Transform* transform, Vector3 destination, float speed, float delay,
                     Ease ease) {
    StartKeyFrame(
        std::make_shared<MoveToKeyFrameParam>(id, transform, destination, speed, delay, ease));
}

// Replacement goes by id here: AlphaToParam compares Id, not the material, so fades of two
// materials under one id count as equal, while fades of one material under two ids do not.
void Animate::AlphaTo(int id, Material* material, float destination, float speed, float delay,
                      Ease ease) {
    StartKeyFrame(std::make_shared<AlphaToParam>(id, material, destination, speed, delay, ease));
}

void Animate::RotateTo(int id, Transform* transform, Quaternion destination, float speed) {
    StartKeyFrame(std::make_shared<RotateToKeyFrame>(id, transform, destination, speed));
}

// The destination is in Euler degrees and each angle is eased as a plain number. From a y of 350
// to 10 the turn therefore runs back through 180, 340 degrees in all, not 20 forward.
void Animate::RotateTo(int id, Transform* transform, Vector3 destination, float speed, float delay,
                       Ease ease) {
    StartKeyFrame(
        std::make_shared<RotateToKeyFrameParam>(id, transform, destination, speed, delay, ease));
}

void Animate::ScaleTo(int id, Transform* transform, Vector3 destination, float speed) {
    StartKeyFrame(std::make_shared<ScaleToKeyFrame>(id, transform, destination, speed));
}

void Animate::ScaleTo(int id, Transform* transform, Vector3 destination, float speed, float delay,
                      Ease ease) {
    StartKeyFrame(
        std::make_shared<ScaleToKeyFrameParam>(id, transform, destination, speed, delay, ease));
}

void Animate::PlaySequence(int id, std::vector<KeyFramePtr> keyFrames) {
    StartKeyFrame(std::make_shared<SequenceKeyFrame>(id, std::move(keyFrames)));
}

// Sequences started this way share the id -1, so the id cannot tell them apart.
void Animate::PlaySequence(std::vector<KeyFramePtr> keyFrames) {
    PlaySequence(-1, std::move(keyFrames));
}

void Animate::PlayTimeKeyFrame(int id, float time, KeyFramePtr keyFrame) {
    StartKeyFrame(std::make_shared<TimeKeyFrame>(id, time, std::move(keyFrame)));
}

void Animate::RotateAroundLerp(int id, Transform* transform, Vector3 point, Vector3 axis,
                               float endAngle, float speed) {
    StartKeyFrame(
        std::make_shared<RotateAroundKeyFrame>(id, transform, point, axis, endAngle, speed));
}

}  // namespace hop
