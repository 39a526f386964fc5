#pragma once
// AdController: the one scene-wide object through which the game reaches the advertising
// network. It lives across scene loads; a second copy (the same object in the next scene)
// destroys itself. When it starts it sets the network's request configuration (child-directed),
// initialises the network, loads a first interstitial and initialises the second network with
// CommonFunctions::VideoAdID in non-test mode.
#include "hop/platform/core/behaviour.h"
#include "hop/platform/services/advertising.h"

namespace hop {

class AdController : public Behaviour {
  public:
    // The controller kept across loads, or null when no scene has carried one.
    static AdController* Instance();

    // Destroys any banner and places a full-width banner for CommonFunctions::AdHubId at the
    // bottom of the screen. A request made before the network is initialised (the first scene's
    // menu starts before this controller) is placed as soon as it is.
    void RequestBanner();
    // Destroys any held interstitial and loads a new one for CommonFunctions::AdHubInterstitialId.
    void RequestInterstitial();
    // Shows the held interstitial if it has loaded.
    void ShowInterstitial();

    // Every advert request: not child-directed, with the extra "color_bg" = "3M43WA".
    static AdRequest BuildRequest();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static inline Ref<AdController> instance_;
    bool started_ = false, bannerWanted_ = false;
};

}  // namespace hop
