#pragma once
/// \file
/// The shipped, local implementations of the outside facilities:
///   LocalGameServices  signs in as the desktop user, keeps the leaderboards in the data directory
///                      (local_leaderboard.h) and shows them as a card over the screen.
///   LocalSocial        the social score report, into the same local leaderboards.
///   LocalAdNetwork     house adverts: a banner strip and an interstitial card, drawn only when
///                      the platform is the emulated phone; an interstitial is loaded one frame
///                      after it is asked for.
///   LocalVideoAds      the second network's house card, ready once initialised.
/// Completions arrive on a later frame (Services::Later).
#include <memory>
#include <string>

#include "hop/platform/services/advertising.h"
#include "hop/platform/services/game_services.h"
#include "hop/platform/services/local_leaderboard.h"

namespace hop {

/// The local user: the desktop user, signed in on request.
class LocalUser : public ILocalUser {
  public:
    /// A user of that name, not yet signed in.
    explicit LocalUser(std::string name) : name_(std::move(name)) {}
    /// The user's calls; Authenticate always succeeds.
    ///@{
    bool authenticated() const override { return authenticated_; }
    void Authenticate(ServiceCompletion done) override;
    std::string ToString() const override;
    ///@}
    /// The user's name.
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    bool authenticated_ = false;
};

/// Game services on the local leaderboards (see the file's description).
class LocalGameServices : public IGameServices {
  public:
    /// Reports to `boards` (shared) as `userName`.
    LocalGameServices(std::shared_ptr<LocalLeaderboard> boards, std::string userName);
    /// The facility's calls (see the file's description).
    ///@{
    bool IsAvailable() const override { return true; }
    ILocalUser& localUser() override { return user_; }
    void ReportScore(const std::string& leaderboardGid, int64_t score,
                     ServiceCompletion done) override;
    void ShowLeaderboardUI(const std::string& leaderboardGid, LeaderboardTimeScope scope,
                           ViewClosed closed) override;
    ///@}

  private:
    std::shared_ptr<LocalLeaderboard> boards_;
    LocalUser user_;
};

/// Social score reports into the local leaderboards.
class LocalSocial : public ISocialPlatform {
  public:
    /// Reports to `boards` (shared) as `userName`.
    LocalSocial(std::shared_ptr<LocalLeaderboard> boards, std::string userName)
        : boards_(std::move(boards)), user_(std::move(userName)) {}
    /// Adds the score to the board `leaderboardId`; `done` gets whether it was saved.
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;

  private:
    std::shared_ptr<LocalLeaderboard> boards_;
    std::string user_;
};

/// House adverts (see the file's description).
class LocalAdNetwork : public IAdNetwork {
  public:
    /// The network's calls (see the file's description).
    ///@{
    void SetRequestConfiguration(bool) override {}
    void Initialize() override { initialised_ = true; }
    void ShowBanner(const std::string& adUnitId, AdPosition position,
                    const AdRequest& request) override;
    void DestroyBanner() override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request) override;
    bool IsInterstitialLoaded() const override { return loaded_; }
    void ShowInterstitial() override;
    void DestroyInterstitial() override;
    ///@}

  private:
    bool initialised_ = false;
    bool loaded_ = false;
    /// Counts interstitials, so a load finishing for a destroyed one is ignored.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

/// The second network's house card (see the file's description).
class LocalVideoAds : public IVideoAdNetwork {
  public:
    /// The network's calls: ready once initialised with a non-empty game id.
    ///@{
    void Initialize(const std::string& gameId, bool) override { ready_ = !gameId.empty(); }
    bool IsReady() const override { return ready_; }
    void Show() override;
    ///@}

  private:
    bool ready_ = false;
};

}  // namespace hop
