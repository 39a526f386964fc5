#pragma once
/// \file
/// The advertising networks. The first serves banners and interstitials by ad-unit identifier;
/// the second shows its own adverts once initialised with a game identifier.
#include <string>
#include <utility>
#include <vector>

namespace hop {

/// What every advert request carries.
struct AdRequest {
    /// asks for adverts fit for children
    bool tagForChildDirectedTreatment = false;
    /// extra key-value pairs passed to the network
    std::vector<std::pair<std::string, std::string>> extras;
};

/// Where a banner sits: the top or the bottom edge of the screen.
enum class AdPosition { Top, Bottom };

/// The banner and interstitial network (see the file's description).
class IAdNetwork {
  public:
    virtual ~IAdNetwork() = default;
    /// Global request configuration, set before Initialize.
    virtual void SetRequestConfiguration(bool tagForChildDirectedTreatment) = 0;
    /// Starts the network; call once, before any advert.
    virtual void Initialize() = 0;

    /// Places a full-width adaptive banner and loads it; replaces any banner shown so far.
    virtual void ShowBanner(const std::string& adUnitId, AdPosition position,
                            const AdRequest& request) = 0;
    /// Removes the banner, if any.
    virtual void DestroyBanner() = 0;

    /// Creates an interstitial for the unit and starts loading it; destroys the one held so far.
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request) = 0;
    /// True when the held interstitial has loaded.
    virtual bool IsInterstitialLoaded() const = 0;
    /// Shows the held interstitial if it has finished loading; otherwise does nothing.
    virtual void ShowInterstitial() = 0;
    /// Drops the held interstitial, if any.
    virtual void DestroyInterstitial() = 0;
};

/// The video advert network (see the file's description).
class IVideoAdNetwork {
  public:
    virtual ~IVideoAdNetwork() = default;
    /// Starts the network for `gameId` (test adverts when `testMode`).
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    /// True when an advert can be shown.
    virtual bool IsReady() const = 0;
    /// Shows an advert if one is ready.
    virtual void Show() = 0;
};

}  // namespace hop
