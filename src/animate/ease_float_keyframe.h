#pragma once
/// \class hop::EaseFloatKeyFrame
/// EaseFloatKeyFrame: eases a reflected float field of a component, found by name once at
/// construction, from valueStart to valueEnd over duration seconds. Only the first four easing
/// kinds are available (Animate::FloatDelegates: Linear, EaseInQuad, EaseOutQuad,
/// EaseInOutQuad). A kind outside them, or a target without a float field of that name, is
/// reported as an error at construction; such a keyframe writes nothing and ends at its first
/// update. Never gives way to another keyframe.
#include <string_view>

#include "hop/animate/keyframe.h"
#include "hop/platform/core/component.h"
#include "hop/platform/math/ease.h"
#include "hop/platform/math/equations.h"

namespace hop {

class EaseFloatKeyFrame : public KeyFrameBase {
  public:
    /// Finds `propertyName` among `target`'s reflected float fields (the target is not owned);
    /// `duration` is in seconds. Errors are logged here, not thrown.
    EaseFloatKeyFrame(int id, std::string_view propertyName, Component* target, float valueStart,
                      float valueEnd, float duration, Ease easeFunction);

    void Start() override { elapsed = 0; }
    bool Update() override;

  protected:
    EaseFloat easeFloatDelegate = nullptr;  ///< The easing curve; null for a kind outside 0..3.
    float* animatedField = nullptr;  ///< The field written, inside `target`; null when not found.
    Ref<Component> target;           ///< The component animated; a destroyed one ends the keyframe.
    float valueStart = 0;            ///< Value at elapsed 0.
    float valueEnd = 0;              ///< Value written once elapsed passes duration.
    float duration = 0;              ///< Seconds.
    float elapsed = 0;               ///< Seconds of Time::deltaTime accumulated since Start.
};

}  // namespace hop
