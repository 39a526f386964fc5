/*
 * Looks up the service overlay on each call; without one, no card counts as shown.
 */
#include "game/menu/facility_card.h"

#include "platform/core/scene_manager.h"
#include "platform/services/service_overlay.h"

namespace hop {

bool FacilityCardShown() {
    const ServiceOverlay* o = FindObjectOfType<ServiceOverlay>(true);
    return o && o->cardShown();
}

}  // namespace hop
