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
    bool tagForChildDirectedTreatment = false;
    std::vector<std::pair<std::string, std::string>> extras;
};

enum class AdPosition { Top, Bottom };

class IAdNetwork {
  public:
    virtual ~IAdNetwork() = default;
    /// Global request configuration, set before Initialize.
    virtual void SetRequestConfiguration(bool tagForChildDirectedTreatment) = 0;
    virtual void Initialize() = 0;

    /// Places a full-width adaptive banner and loads it; replaces any banner shown so far.
    virtual void ShowBanner(const std::string& adUnitId, AdPosition position,
                            const AdRequest& request) = 0;
    virtual void DestroyBanner() = 0;

    /// Creates an interstitial for the unit and starts loading it; destroys the one held so far.
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    /// Shows the held interstitial if it has finished loading; otherwise does nothing.
    virtual void ShowInterstitial() = 0;
    virtual void DestroyInterstitial() = 0;
};

class IVideoAdNetwork {
  public:
    virtual ~IVideoAdNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;
};

}  // namespace hop
