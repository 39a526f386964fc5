#include "platform/services/local_services.h"

#include "platform/runtime/application.h"
#include "platform/services/service_overlay.h"
#include "platform/services/services.h"

namespace hop {
namespace {
bool OnPhone() { return Application::platform() == RuntimePlatform::Android; }
}  // namespace

void LocalUser::Authenticate(ServiceCompletion done) {
    Services::Later([this, done = std::move(done)] {
        authenticated_ = true;
        if (done) done(true, "");
    });
}

std::string LocalUser::ToString() const {
    return "local user \"" + name_ + "\" (" + (authenticated_ ? "signed in" : "not signed in") +
           ")";
}

LocalGameServices::LocalGameServices(std::shared_ptr<LocalLeaderboard> boards, std::string userName)
    : boards_(std::move(boards)), user_(std::move(userName)) {}

void LocalGameServices::ReportScore(const std::string& leaderboardGid, int64_t score,
                                    ServiceCompletion done) {
    std::string error;
    bool ok = user_.authenticated() ? boards_->Submit(leaderboardGid, user_.name(), score, error)
                                    : (error = "the local user is not signed in", false);
    Services::Later([ok, error, done = std::move(done)] {
        if (done) done(ok, error);
    });
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardGid, LeaderboardTimeScope,
                                          ViewClosed closed) {
    std::string text = "HIGH SCORES\n\n";
    const IRunBoard& board = Services::board();
    const auto standing = board.online() ? board.Standing() : std::nullopt;
    if (standing) {
        // The online board's top and the player's own place on it.
        if (standing->top.empty()) text += "no scores yet\n";
        for (const auto& r : standing->top)
            text +=
                std::to_string(r.rank) + ".  " + r.player + "  " + std::to_string(r.score) + "\n";
        if (standing->ownRank > 0)
            text += "\nyou: " + std::to_string(standing->ownRank) + ".  " +
                    std::to_string(standing->ownBest) + "\n";
    } else {
        const auto& entries = boards_->Entries(leaderboardGid);
        if (entries.empty()) text += "no scores yet\n";
        int rank = 1;
        for (const auto& e : entries)
            text +=
                std::to_string(rank++) + ".  " + e.player + "  " + std::to_string(e.score) + "\n";
        if (board.online()) text += "\nonline board unreachable:\nscores on this device\n";
    }
    text += "\ntap to close";
    ServiceOverlay::Get().ShowCard(text, 0, [closed = std::move(closed)] {
        Services::Later([closed] {
            if (closed) closed("");
        });
    });
}

void LocalSocial::ReportScore(int64_t score, const std::string& leaderboardId,
                              std::function<void(bool)> done) {
    std::string error;
    bool ok = !leaderboardId.empty() && boards_->Submit(leaderboardId, user_, score, error);
    Services::Later([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId, AdPosition, const AdRequest&) {
    DestroyBanner();
    if (initialised_ && OnPhone() && !adUnitId.empty())
        ServiceOverlay::Get().ShowBanner("hopball - tap, hop, fly");
}

void LocalAdNetwork::DestroyBanner() {
    if (OnPhone()) ServiceOverlay::Get().HideBanner();
}

void LocalAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&) {
    DestroyInterstitial();
    if (adUnitId.empty()) return;
    std::weak_ptr<int> gen = generation_;
    const int mine = *generation_;
    Services::Later([this, gen, mine] {
        auto g = gen.lock();
        if (g && *g == mine) loaded_ = true;
    });
}

void LocalAdNetwork::ShowInterstitial() {
    if (!loaded_) return;
    loaded_ = false;  // an interstitial is shown once
    if (OnPhone())
        ServiceOverlay::Get().ShowCard("HOPBALL\n\nhouse advert\n\ntap to close", 3.0f, nullptr);
}

void LocalAdNetwork::DestroyInterstitial() {
    ++*generation_;
    loaded_ = false;
}

void LocalVideoAds::Show() {
    if (ready_ && OnPhone())
        ServiceOverlay::Get().ShowCard("MORE GAMES\n\nhouse advert\n\ntap to close", 3.0f, nullptr);
}

}  // namespace hop
