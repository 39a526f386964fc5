#pragma once
/// \file
/// The easing kinds, reached from the toolkit: they live with the engine's maths
/// (hop/platform/math/ease.h), where the platform's Tween uses them too.
#include "hop/platform/math/ease.h"
