#pragma once
/// \file
/// Recording fakes of the outside facilities, for tests. Each records its calls as lines of text
/// ("ReportScore leaderboard_high_scores 12") and answers as its settings say; completions are
/// delivered on a later frame, as the real facilities do (Services::Later).
///
///     auto gs = std::make_shared<RecordingGameServices>();
///     Services::SetGameServices(gs);
///     gs->signInSucceeds = false;
#include <memory>
#include <string>
#include <vector>

#include "hop/platform/services/advertising.h"
#include "hop/platform/services/game_services.h"

namespace hop {

/// Game services and local user that record their calls (see the file's description).
class RecordingGameServices : public IGameServices, public ILocalUser {
  public:
    /// what IsAvailable answers
    bool available = true;
    /// what authenticated answers; a successful Authenticate sets it
    bool signedIn = false;
    /// the outcome Authenticate reports, and its error text on failure
    ///@{
    bool signInSucceeds = true;
    std::string signInError = "sign-in refused";
    ///@}
    /// the outcome ReportScore reports, and its error text on failure
    ///@{
    bool reportSucceeds = true;
    std::string reportError = "report refused";
    ///@}
    /// what ToString answers
    std::string description = "recording user";
    /// the calls made, one line each, oldest first
    std::vector<std::string> calls;

    /// The facility's calls, recorded and answered as the settings above say.
    ///@{
    bool IsAvailable() const override { return available; }
    ILocalUser& localUser() override { return *this; }
    void ReportScore(const std::string& leaderboardGid, int64_t score,
                     ServiceCompletion done) override;
    void ShowLeaderboardUI(const std::string& leaderboardGid, LeaderboardTimeScope scope,
                           ViewClosed closed) override;

    bool authenticated() const override { return signedIn; }
    void Authenticate(ServiceCompletion done) override;
    std::string ToString() const override { return description; }
    ///@}
};

/// A social platform that records its calls.
class RecordingSocial : public ISocialPlatform {
  public:
    /// the outcome ReportScore reports
    bool succeeds = true;
    /// the calls made, one line each, oldest first
    std::vector<std::string> calls;
    /// Records the call and reports `succeeds` on a later frame.
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
};

/// An advert network that records its calls and the requests it was given.
class RecordingAdNetwork : public IAdNetwork {
  public:
    /// Whether a requested interstitial has loaded; LoadInterstitial sets it to loadsAtOnce.
    bool loaded = false;
    /// what `loaded` becomes on LoadInterstitial
    bool loadsAtOnce = true;
    /// the calls made, one line each, oldest first
    std::vector<std::string> calls;
    /// the requests given, oldest first
    std::vector<AdRequest> requests;

    /// The network's calls, recorded.
    ///@{
    void SetRequestConfiguration(bool tagForChildDirectedTreatment) override;
    void Initialize() override { calls.push_back("Initialize"); }
    void ShowBanner(const std::string& adUnitId, AdPosition position,
                    const AdRequest& request) override;
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request) override;
    bool IsInterstitialLoaded() const override { return loaded; }
    void ShowInterstitial() override;
    void DestroyInterstitial() override;
    ///@}
};

/// A video advert network that records its calls.
class RecordingVideoAds : public IVideoAdNetwork {
  public:
    /// what IsReady answers
    bool ready = true;
    /// the calls made, one line each, oldest first
    std::vector<std::string> calls;
    /// The network's calls, recorded.
    ///@{
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override { return ready; }
    void Show() override { calls.push_back("Show"); }
    ///@}
};

}  // namespace hop
