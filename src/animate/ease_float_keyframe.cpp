/*
 * Writes an eased number straight into a component's float field. The constructor does the lookups
 * that can fail, the curve by index and the field by name, and logs what is missing. Update then
 * advances the elapsed time and writes the field until the duration has passed.
 */
#include "hop/animate/ease_float_keyframe.h"

#include <string>

#include "hop/animate/animate.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/data/reflect.h"

namespace hop {

EaseFloatKeyFrame::EaseFloatKeyFrame(int id, std::string_view propertyName, Component* target_,
                                     float valueStart_, float valueEnd_, float duration_,
                                     Ease easeFunction)
    : KeyFrameBase(id),
      target(target_),
      valueStart(valueStart_),
      valueEnd(valueEnd_),
      duration(duration_) {
    const auto kind = static_cast<int32_t>(easeFunction);
    const auto available = static_cast<int32_t>(Animate::FloatDelegates.size());
    if (kind < 0 || kind >= available) {
        Debug::LogError(
            "EaseFloatKeyFrame: ease kind " + std::to_string(kind) +
            " is not available; use 0 to 3 (Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad)");
    } else {
        easeFloatDelegate = Animate::FloatDelegates[static_cast<std::size_t>(kind)];
    }
    if (!target_) {
        animate_detail::ReportMissing("EaseFloatKeyFrame", "the target");
        return;
    }
    // The pointer leads into the component itself, so it is good only while that component lives;
    // Update tests target before writing through it.
    animatedField = FindFloatField(*target_, propertyName);
    if (!animatedField) {
        const std::string& type = target_->TypeName();
        Debug::LogError("EaseFloatKeyFrame: " + (type.empty() ? std::string("the target") : type) +
                        " has no float field \"" + std::string(propertyName) + "\"");
    }
}

bool EaseFloatKeyFrame::Update() {
    // Ends without a message because the constructor has already logged the reason.
    if (!easeFloatDelegate || !animatedField) return false;
    if (!target) {
        animate_detail::ReportMissing("EaseFloatKeyFrame", "the target");
        return false;
    }
    elapsed += Time::deltaTime();
    float value;
    bool running;
    // At elapsed equal to duration the curve is still used; the exact end value is written in the
    // first update past it.
    if (elapsed > duration) {
        value = valueEnd;
        running = false;
    } else {
        // The third argument is the change, not the end: from 2 to 5 it is 3, and Linear at half
        // the duration gives 3.5.
        value = easeFloatDelegate(elapsed, valueStart, valueEnd - valueStart, duration);
        running = true;
    }
    *animatedField = value;
    return running;
}

}  // namespace hop
