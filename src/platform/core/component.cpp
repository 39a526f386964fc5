/*
 * Answers tag queries through the component's object and, when the enabled flag really changes,
 * has Lifecycle run the transition in that object's scene.
 */
#include "hop/platform/core/component.h"

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/lifecycle.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene.h"

namespace hop {

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag : none;
}

bool Component::CompareTag(std::string_view t) const {
    return gameObject_ && gameObject_->tag == t;
}

void Component::SetEnabled(bool value) {
    if (!value && !CanDisable()) return;
    if (enabled_ == value) return;
    enabled_ = value;
    // Without an object or a scene only the flag changes; repeated calls with the same value never
    // get this far.
    if (gameObject_ && gameObject_->scene())
        Lifecycle::OnEnabledChanged(*gameObject_->scene(), *this);
}

const std::string& Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

}  // namespace hop
