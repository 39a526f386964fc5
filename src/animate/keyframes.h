#pragma once
/// \file
/// Every keyframe and command class of the animation engine, with the scheduler: a convenience
/// for games built on the toolkit. Files of this tree include only the headers they use, so a
/// change to one keyframe family rebuilds only its users.
#include "hop/animate/animate.h"
#include "hop/animate/camera_audio_keyframes.h"
#include "hop/animate/control_keyframes.h"
#include "hop/animate/ease_float_keyframe.h"
#include "hop/animate/eased_keyframes.h"
#include "hop/animate/group_keyframes.h"
#include "hop/animate/material_keyframes.h"
#include "hop/animate/sprite_keyframes.h"
#include "hop/animate/transform_keyframes.h"
