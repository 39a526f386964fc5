#pragma once
/// \file
/// Where the game reaches the outside facilities. Each engine installs the local implementations
/// when it starts (services_system.cpp); tests replace them with the recording fakes.
///
/// Later(fn) runs fn on a later frame of the main loop, before that frame's Updates: this is how
/// the facilities deliver their completions. Calls queued while the queue runs wait one more
/// frame. The queue is emptied when the engine stops.
#include <functional>
#include <memory>
#include <string>

#include "hop/platform/services/advertising.h"
#include "hop/platform/services/game_services.h"
#include "hop/platform/services/local_leaderboard.h"
#include "hop/platform/services/run_board.h"

namespace hop {

/// The name the local user signs in with: the desktop user's.
std::string DesktopUserName();

/// The facilities the game uses (see the file's description); one of each per process.
class Services {
  public:
    /// The facility in use; one must be set (InstallLocal or a Set call).
    ///@{
    static IGameServices& gameServices() { return *gameServices_; }
    static ISocialPlatform& social() { return *social_; }
    static IAdNetwork& ads() { return *ads_; }
    static IVideoAdNetwork& videoAds() { return *videoAds_; }
    static IRunBoard& board() { return *board_; }
    ///@}

    /// Replaces a facility; the old one is released.
    ///@{
    static void SetGameServices(std::shared_ptr<IGameServices> s) { gameServices_ = std::move(s); }
    static void SetSocial(std::shared_ptr<ISocialPlatform> s) { social_ = std::move(s); }
    static void SetAds(std::shared_ptr<IAdNetwork> s) { ads_ = std::move(s); }
    static void SetVideoAds(std::shared_ptr<IVideoAdNetwork> s) { videoAds_ = std::move(s); }
    static void SetBoard(std::shared_ptr<IRunBoard> b) { board_ = std::move(b); }
    ///@}

    /// The local implementations, keeping their files in the player's data directory.
    static void InstallLocal();
    /// Lets go of every facility (each engine does as it stops), so that none is destroyed with
    /// the program's static objects, whose state (the data directory's claims) may be gone by then.
    static void Shutdown();

    /// A run ended: it is kept on this device's board of runs and handed to the online board.
    static void RunEnded(int64_t score);
    /// This device's best runs, best first (at most LocalLeaderboard::kMaxEntries), whatever
    /// online board is set: what the scores card shows when no online board can be read.
    static const std::vector<LocalLeaderboard::Entry>& DeviceRuns();
    /// The board id of those runs in the device's leaderboard file.
    static constexpr const char* kDeviceRunsBoard = "device_runs";

    /// The game's own leaderboard card, which the local game services show as their leaderboard
    /// view (it calls `closed` when it closes); unset, they show a plain card of the overlay.
    using LeaderboardView = std::function<void(ViewClosed closed)>;
    /// Sets the leaderboard card, and reads it back.
    ///@{
    static void SetLeaderboardView(LeaderboardView view) { leaderboardView_ = std::move(view); }
    static const LeaderboardView& leaderboardView() { return leaderboardView_; }
    ///@}

    /// Queues `fn` for a later frame (see the file's description).
    static void Later(std::function<void()> fn);
    /// Runs the calls queued before this frame (the frame loop calls it).
    static void RunDue();
    /// The number of queued calls.
    static std::size_t pendingCount();
    /// Drops every queued call without running it.
    static void ClearPending();

  private:
    static inline std::shared_ptr<IGameServices> gameServices_;
    static inline std::shared_ptr<ISocialPlatform> social_;
    static inline std::shared_ptr<IAdNetwork> ads_;
    static inline std::shared_ptr<IVideoAdNetwork> videoAds_;
    static inline std::shared_ptr<IRunBoard> board_;
    static inline std::shared_ptr<LocalLeaderboard> deviceBoards_;
    static inline LeaderboardView leaderboardView_;
};

}  // namespace hop
