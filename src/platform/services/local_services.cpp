/*
 * Stands in for the platform's game services on the device itself: sign-in, score reports, the
 * leaderboard card and house adverts. Scores go to the local leaderboard at once, while
 * completions are handed to Services::Later, so a caller never gets its answer from inside its own
 * call. Cards and banners are drawn by the shared ServiceOverlay, the adverts only on a phone.
 */
#include "hop/platform/services/local_services.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hop/platform/base/application.h"
#include "hop/platform/services/board_table.h"
#include "hop/platform/services/service_overlay.h"
#include "hop/platform/services/services.h"

namespace hop {
namespace {
bool OnPhone() { return Application::platform() == RuntimePlatform::Android; }
}  // namespace

// The user counts as signed in only once the deferred step has run; a score reported before that
// is refused.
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
    // The comma expression sets the error text and yields false, so Submit is not reached without
    // a signed-in user.
    bool ok = user_.authenticated() ? boards_->Submit(leaderboardGid, user_.name(), score, error)
                                    : (error = "the local user is not signed in", false);
    Services::Later([ok, error, done = std::move(done)] {
        if (done) done(ok, error);
    });
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardGid, LeaderboardTimeScope,
                                          ViewClosed closed) {
    // A registered view replaces the card entirely and takes over the duty to call closed.
    if (const auto& view = Services::leaderboardView()) {
        view(std::move(closed));
        return;
    }
    std::string text = "HIGH SCORES\n\n";
    // The online board's top when it can be read, else the board on this device.
    std::vector<BoardRow> rows;
    std::string footer;
    const IRunBoard& board = Services::board();
    // Empty when the board is offline or has no standings at the moment; either way the device's
    // scores are shown.
    const auto standing = board.online() ? board.Standing() : std::nullopt;
    if (standing) {
        for (const auto& r : standing->top) rows.push_back({r.rank, r.score, r.player});
        if (standing->ownRank > 0)
            footer = "\nyou: rank " + std::to_string(standing->ownRank) + ", best " +
                     std::to_string(standing->ownBest) + "\n";
    } else {
        // Local entries carry no rank, so they are numbered by position: two equal scores at the
        // top get 1 and 2.
        int64_t rank = 1;
        for (const auto& e : boards_->Entries(leaderboardGid))
            rows.push_back({rank++, e.score, e.player});
        if (board.online()) footer = "\nonline board unreachable:\nscores on this device\n";
    }
    // Added to whichever footer was chosen, so it shows with online and local scores alike.
    if (const std::string note = board.Note(); !note.empty()) footer += "\n" + note + "\n";
    if (rows.empty()) text += "no scores yet\n";
    if (!rows.empty()) text += BoardTable(rows, rows.size()) + "\n";
    text += footer;
    text += "\ntap to close";
    ServiceOverlay::Get().ShowCard(
        text, 0,
        [closed = std::move(closed)] {
            Services::Later([closed] {
                if (closed) closed("");
            });
        },
        rows.empty() ? TextAlignment::Center : TextAlignment::Left);
}

// Unlike the game services' report this needs no sign-in, but an empty board id fails. The caller
// learns only success or failure; the reason is dropped.
void LocalSocial::ReportScore(int64_t score, const std::string& leaderboardId,
                              std::function<void(bool)> done) {
    std::string error;
    bool ok = !leaderboardId.empty() && boards_->Submit(leaderboardId, user_, score, error);
    Services::Later([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId, AdPosition, const AdRequest&) {
    // The old banner goes first, so it disappears even when the new one is not shown.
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
    // The deferred step may run after this object is gone or after a newer load. The weak pointer
    // tells the first, the number the second: if this load made the generation 5 and another makes
    // it 6, the step holding 5 does nothing.
    std::weak_ptr<int> gen = generation_;
    const int mine = *generation_;
    Services::Later([this, gen, mine] {
        auto g = gen.lock();
        if (g && *g == mine) loaded_ = true;
    });
}

void LocalAdNetwork::ShowInterstitial() {
    if (!loaded_) return;
    // Used up off the phone as well, where no card appears.
    loaded_ = false;  // an interstitial is shown once
    if (OnPhone())
        ServiceOverlay::Get().ShowCard("HOPBALL\n\nhouse advert\n\ntap to close", 3.0f, nullptr);
}

void LocalAdNetwork::DestroyInterstitial() {
    // Makes a load still waiting in Later out of date, so it cannot set loaded_ afterwards.
    ++*generation_;
    loaded_ = false;
}

// Showing does not clear ready_, so the card can be shown again.
void LocalVideoAds::Show() {
    if (ready_ && OnPhone())
        ServiceOverlay::Get().ShowCard("MORE GAMES\n\nhouse advert\n\ntap to close", 3.0f, nullptr);
}

}  // namespace hop
