/*
 * Joins screen items to the render system at Awake, until OnDestroy.
 */
#include "platform/render/screen_item.h"

#include "platform/render/render_system.h"

namespace hop {

void ScreenItem::Awake() { RenderSystem::Join(*this); }
void ScreenItem::OnDestroy() { RenderSystem::Leave(*this); }

}  // namespace hop
