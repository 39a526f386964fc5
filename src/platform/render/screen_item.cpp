/*
 * Forwards a screen item's Awake and OnDestroy to the render system's Join and Leave.
 */
#include "hop/platform/render/screen_item.h"

#include "hop/platform/render/render_system.h"

namespace hop {

void ScreenItem::Awake() { RenderSystem::Join(*this); }
void ScreenItem::OnDestroy() { RenderSystem::Leave(*this); }

}  // namespace hop
