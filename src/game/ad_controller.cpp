/*
 * Keeps one advertising object alive across scene loads and passes its requests on to the ad
 * services. Awake settles which copy holds instance_; Start then prepares the networks and places
 * a banner that was asked for in the meantime.
 */
#include "game/ad_controller.h"

#include "game/common_functions.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/services/services.h"

namespace hop {

AdController* AdController::Instance() { return instance_.get(); }

void AdController::Awake() {
    if (instance_ && instance_.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(gameObject());
}

void AdController::Start() {
    if (instance_.get() != this) return;  // a second copy, going away at the end of this frame
    IAdNetwork& ads = Services::ads();
    ads.SetRequestConfiguration(true);
    ads.Initialize();
    RequestInterstitial();
    Services::videoAds().Initialize(CommonFunctions::VideoAdID, false);
    // RequestBanner only records the wish while started_ is false, so the flag has to be set
    // before the call below.
    started_ = true;
    if (bannerWanted_) RequestBanner();
}

void AdController::OnDestroy() {
    // Without this test, a duplicate being destroyed would clear the handle to the surviving
    // controller.
    if (instance_.get() == this) instance_.reset();
}

AdRequest AdController::BuildRequest() {
    AdRequest r;
    r.tagForChildDirectedTreatment = false;
    r.extras.emplace_back("color_bg", "3M43WA");
    return r;
}

void AdController::RequestBanner() {
    bannerWanted_ = true;
    if (!started_) return;
    IAdNetwork& ads = Services::ads();
    ads.DestroyBanner();
    ads.ShowBanner(CommonFunctions::AdHubId, AdPosition::Bottom, BuildRequest());
}

void AdController::RequestInterstitial() {
    IAdNetwork& ads = Services::ads();
    ads.DestroyInterstitial();
    ads.LoadInterstitial(CommonFunctions::AdHubInterstitialId, BuildRequest());
}

void AdController::ShowInterstitial() {
    IAdNetwork& ads = Services::ads();
    if (ads.IsInterstitialLoaded()) ads.ShowInterstitial();
}

HOP_REGISTER_COMPONENT(AdController)

}  // namespace hop
