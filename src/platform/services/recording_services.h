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

class RecordingGameServices : public IGameServices, public ILocalUser {
  public:
    bool available = true;
    bool signedIn = false;
    bool signInSucceeds = true;
    std::string signInError = "sign-in refused";
    bool reportSucceeds = true;
    std::string reportError = "report refused";
    std::string description = "recording user";
    std::vector<std::string> calls;

    bool IsAvailable() const override { return available; }
    ILocalUser& localUser() override { return *this; }
    void ReportScore(const std::string& leaderboardGid, int64_t score,
                     ServiceCompletion done) override;
    void ShowLeaderboardUI(const std::string& leaderboardGid, LeaderboardTimeScope scope,
                           ViewClosed closed) override;

    bool authenticated() const override { return signedIn; }
    void Authenticate(ServiceCompletion done) override;
    std::string ToString() const override { return description; }
};

class RecordingSocial : public ISocialPlatform {
  public:
    bool succeeds = true;
    std::vector<std::string> calls;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
};

class RecordingAdNetwork : public IAdNetwork {
  public:
    /// Whether a requested interstitial has loaded; LoadInterstitial sets it to loadsAtOnce.
    bool loaded = false;
    bool loadsAtOnce = true;
    std::vector<std::string> calls;
    std::vector<AdRequest> requests;

    void SetRequestConfiguration(bool tagForChildDirectedTreatment) override;
    void Initialize() override { calls.push_back("Initialize"); }
    void ShowBanner(const std::string& adUnitId, AdPosition position,
                    const AdRequest& request) override;
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request) override;
    bool IsInterstitialLoaded() const override { return loaded; }
    void ShowInterstitial() override;
    void DestroyInterstitial() override;
};

class RecordingVideoAds : public IVideoAdNetwork {
  public:
    bool ready = true;
    std::vector<std::string> calls;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override { return ready; }
    void Show() override { calls.push_back("Show"); }
};

}  // namespace hop
