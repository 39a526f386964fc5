#pragma once
/// \file
/// The easing equations, reached from the toolkit: they live with the engine's maths
/// (hop/platform/math/equations.h), where the platform's Tween uses them too.
#include "hop/platform/math/equations.h"
