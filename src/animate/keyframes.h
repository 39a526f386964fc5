#pragma once
// Every keyframe and command class of the animation engine, with the scheduler.
#include "animate/animate.h"
#include "animate/camera_audio_keyframes.h"
#include "animate/control_keyframes.h"
#include "animate/ease_float_keyframe.h"
#include "animate/eased_keyframes.h"
#include "animate/group_keyframes.h"
#include "animate/material_keyframes.h"
#include "animate/sprite_keyframes.h"
#include "animate/transform_keyframes.h"
