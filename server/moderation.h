#pragma once
// What a board's moderator does (`hopball-server admin ...`), on either store: hide and restore a
// run, rename a player, ban a player (their name and the installs that sent its runs), block an
// address prefix, and find runs whose score per minute is far above their board's. Each change
// is one transaction that also remakes the best entries it touches, so the board shows it at
// once and every other entry keeps its place.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store.h"

namespace hop::server {

// What a command did: `ok` false when it changed nothing because its input was wrong (an
// unknown run id, a name in use); `text` says what changed, or why nothing did.
struct ModerationResult {
    bool ok = false;
    std::string text;
};

struct ModeratedRun {
    int64_t id = 0;
    std::string board, player;
    int64_t score = 0, frames = 0;
    bool hidden = false;
    bool deletable = false;  // the install's signed delete can remove it
};

class Moderation {
  public:
    explicit Moderation(Store& store) : store_(store) {}
    ModerationResult Hide(int64_t runId);
    ModerationResult Restore(int64_t runId);
    ModerationResult Rename(const std::string& from, const std::string& to);
    ModerationResult Ban(const std::string& player);
    ModerationResult Unban(const std::string& player);
    // `prefix`: an address (its /24 or /56, the unit the board counts by) or an address/length.
    ModerationResult Block(const std::string& prefix);
    ModerationResult Unblock(const std::string& prefix);
    // The runs stored, best first ("" board or player: all), at most `limit`.
    std::vector<ModeratedRun> Runs(const std::string& board, const std::string& player, int limit);
    // The bans and blocks in force, one line each.
    std::vector<std::string> Bans();

  private:
    ModerationResult SetHidden(int64_t runId, bool hidden);
    Store& store_;
};

// The player's best on the board made again from their shown runs; the line that says it.
std::string RemakeBest(SqlTransaction& t, const std::string& board, const std::string& player);

// Why a submission may not come from here: "" when it may. `player` and `installHash` as the
// run names them ("" for a token request), `address` the client's.
std::string SubmissionBan(Store& store, const std::string& player, const std::string& installHash,
                          const std::string& address);

// A run far above its board: score per minute of game time beyond the board's median by more
// than `k` times the spread (the median absolute deviation scaled to a normal's standard
// deviation, 1.4826 MAD). Robust: a few cheated runs move neither the median nor the MAD.
struct Outlier {
    ModeratedRun run;
    double perMinute = 0;
    std::string reason;
};
inline constexpr double kOutlierK = 6.0;
// Runs shorter than this are left out of the rule (a few seconds make any rate).
inline constexpr int64_t kOutlierMinFrames = 600;
// A board with fewer shown runs than this has no distribution to judge by.
inline constexpr std::size_t kOutlierMinRuns = 8;
// The shown runs flagged on each board, most extreme first.
std::vector<Outlier> FindOutliers(Store& store, double k = kOutlierK);

}  // namespace hop::server
