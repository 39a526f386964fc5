// Scheduler shortcuts for the sprite, camera and audio keyframes.
#include <memory>

#include "hop/animate/animate.h"
#include "hop/animate/camera_audio_keyframes.h"
#include "hop/animate/sprite_keyframes.h"

namespace hop {

// The new keyframe is handed to the scheduler, and no pointer to it is kept or returned here.
void Animate::Animation2DMoveTo(int id, Animation2D* animation, Vector2 destination, float speed) {
    StartKeyFrame(std::make_shared<MoveToAnimation2DKeyFrame>(id, animation, destination, speed));
}

// StartPos is not set, so the turn begins at 0 degrees whatever angle the sprite has: with
// destination 90 it runs from 0 to 90.
void Animate::AnnRotateTo(int id, Animation2D* animation, float destination, float speed) {
    StartKeyFrame(std::make_shared<AnnRotateToKeyFrame>(id, animation, destination, speed));
}

// Uses the constructor without a callback, so frameNo stays -1 and Start sets no frame event.
void Animate::PlayAnimation2D(int id, Animation2D* animation, int eventName) {
    StartKeyFrame(std::make_shared<PlayAnimation2DKeyFrame>(id, animation, eventName));
}

void Animate::CamSizeLerp(int id, Camera* camera, float target, float speed) {
    StartKeyFrame(std::make_shared<SizeCamOrtho>(id, camera, target, speed));
}

// Names no camera, leaving that to the SizeCamOrtho constructor without one.
void Animate::CamSizeLerp(int id, float target, float speed) {
    StartKeyFrame(std::make_shared<SizeCamOrtho>(id, target, speed));
}

void Animate::AudioFade(int id, AudioSource* audio, float target, float speed) {
    StartKeyFrame(std::make_shared<MusicFade>(id, audio, target, speed));
}

}  // namespace hop
