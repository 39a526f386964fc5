#pragma once
/// \class hop::ScreenItem
/// ScreenItem: a behaviour drawn as one textured rectangle in screen space, after the world and
/// under the immediate-mode GUI. The render system draws every active, enabled item of the running
/// scenes in scene order; components above render (text) derive from it to be drawn. Items register
/// with the render system in Awake and leave it in OnDestroy: a derived class that overrides them
/// calls these.
#include "hop/platform/core/behaviour.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/render/render_entry.h"

namespace hop {

class Texture;

class ScreenItem : public Behaviour {
  public:
    /// What to draw; null draws nothing this frame. Called before screenRect().
    virtual Texture* texture() = 0;
    /// Where, in screen pixels (origin bottom-left).
    virtual Rect screenRect() = 0;
    /// The tint multiplied into the texture.
    virtual Color screenTint() const = 0;

    void Awake() override;
    void OnDestroy() override;

  private:
    friend class RenderSystem;
    RenderEntry render_;
};

}  // namespace hop
