/*
 * Shrinks or restores the camera's rectangle when the banner's shown state changes, always working
 * from the rectangle saved in Awake(), so repeated changes do not add up.
 */
#include "game/props/banner_room.h"

#include <algorithm>

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/services/service_overlay.h"

namespace hop {

HOP_REGISTER_COMPONENT(BannerRoom)

void BannerRoom::Awake() {
    camera_ = GetComponent<Camera>();
    if (Camera* c = camera_.get()) full_ = c->rect;
    LateUpdate();
}

void BannerRoom::LateUpdate() {
    Camera* c = camera_.get();
    if (!c) return;
    const ServiceOverlay* overlay = ServiceOverlay::Current();
    const bool banner = overlay && overlay->bannerShown();
    if (banner == roomMade_) return;
    roomMade_ = banner;
    Rect r = full_;
    if (banner) {
        const float strip = ServiceOverlay::kBannerShare;
        // With a full view and a strip of 0.1, y becomes 0.1 and the height 0.9.
        const float bottom = std::max(r.y, strip);
        r.height = std::max(0.0f, r.y + r.height - bottom);
        r.y = bottom;
    }
    c->rect = r;
}

}  // namespace hop
