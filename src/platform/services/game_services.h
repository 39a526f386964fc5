#pragma once
/// \file
/// The game-services facility: a local user that signs in, score reports to leaderboards known by
/// a global identifier, and the leaderboard view. Every completion is called exactly once, on a
/// later frame of the main loop (never from inside the call that started it).
#include <cstdint>
#include <functional>
#include <string>

namespace hop {

/// Outcome of a sign-in or a score report: success, and an error text ("" on success).
using ServiceCompletion = std::function<void(bool success, const std::string& error)>;
/// Called when the leaderboard view is dismissed, with an error text ("" when none).
using ViewClosed = std::function<void(const std::string& error)>;

/// Which scores the leaderboard view shows: today's, this week's, or all.
enum class LeaderboardTimeScope { Today, Week, AllTime };

/// The player signed in to the game-services facility.
class ILocalUser {
  public:
    virtual ~ILocalUser() = default;
    /// True once signed in.
    virtual bool authenticated() const = 0;
    /// Signs in; `done` reports the outcome (see the file's description).
    virtual void Authenticate(ServiceCompletion done) = 0;
    /// A one-line description for the log.
    virtual std::string ToString() const = 0;
};

/// The game-services facility (see the file's description).
class IGameServices {
  public:
    virtual ~IGameServices() = default;
    /// True when the facility can be used on this platform.
    virtual bool IsAvailable() const = 0;
    /// The local user (owned by the facility).
    virtual ILocalUser& localUser() = 0;
    /// Reports `score` to the leaderboard `leaderboardGid`; `done` reports the outcome.
    virtual void ReportScore(const std::string& leaderboardGid, int64_t score,
                             ServiceCompletion done) = 0;
    /// Shows the leaderboard view for `scope`; `closed` is called when it is dismissed.
    virtual void ShowLeaderboardUI(const std::string& leaderboardGid, LeaderboardTimeScope scope,
                                   ViewClosed closed) = 0;
};

/// The platform's own social leaderboard interface: score reports by leaderboard identifier.
class ISocialPlatform {
  public:
    virtual ~ISocialPlatform() = default;
    /// Reports `score` to `leaderboardId`; `done` gets true on success.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> done) = 0;
};

}  // namespace hop
