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

class LocalUser : public ILocalUser {
  public:
    explicit LocalUser(std::string name) : name_(std::move(name)) {}
    bool authenticated() const override { return authenticated_; }
    void Authenticate(ServiceCompletion done) override;
    std::string ToString() const override;
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    bool authenticated_ = false;
};

class LocalGameServices : public IGameServices {
  public:
    LocalGameServices(std::shared_ptr<LocalLeaderboard> boards, std::string userName);
    bool IsAvailable() const override { return true; }
    ILocalUser& localUser() override { return user_; }
    void ReportScore(const std::string& leaderboardGid, int64_t score,
                     ServiceCompletion done) override;
    void ShowLeaderboardUI(const std::string& leaderboardGid, LeaderboardTimeScope scope,
                           ViewClosed closed) override;

  private:
    std::shared_ptr<LocalLeaderboard> boards_;
    LocalUser user_;
};

class LocalSocial : public ISocialPlatform {
  public:
    LocalSocial(std::shared_ptr<LocalLeaderboard> boards, std::string userName)
        : boards_(std::move(boards)), user_(std::move(userName)) {}
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;

  private:
    std::shared_ptr<LocalLeaderboard> boards_;
    std::string user_;
};

class LocalAdNetwork : public IAdNetwork {
  public:
    void SetRequestConfiguration(bool) override {}
    void Initialize() override { initialised_ = true; }
    void ShowBanner(const std::string& adUnitId, AdPosition position,
                    const AdRequest& request) override;
    void DestroyBanner() override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request) override;
    bool IsInterstitialLoaded() const override { return loaded_; }
    void ShowInterstitial() override;
    void DestroyInterstitial() override;

  private:
    bool initialised_ = false;
    bool loaded_ = false;
    /// Counts interstitials, so a load finishing for a destroyed one is ignored.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

class LocalVideoAds : public IVideoAdNetwork {
  public:
    void Initialize(const std::string& gameId, bool) override { ready_ = !gameId.empty(); }
    bool IsReady() const override { return ready_; }
    void Show() override;

  private:
    bool ready_ = false;
};

}  // namespace hop
