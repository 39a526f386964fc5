#pragma once
/// \file
/// The player's data directory, owned by one process at a time.
///
/// Claim takes an advisory lock on "<dir>/.lock" (released by the system when the process ends,
/// however it ends). The process holding it is the only one that writes the player's files there;
/// a second instance on the same directory gets false with the reason, reads the files, and keeps
/// its progress in memory. Claiming also removes the temporary files of earlier, killed runs.
/// Within one process claims are counted: the preferences and the leaderboard share one lock.
/// In the browser the directory belongs to one tab at a time (the page holds the browser's lock);
/// a tab that waited takes it over with Reclaim when the owning tab closes.
#include <string>

namespace hop {

/// Claims of the player's data directory (see the file's description).
class DataDirectory {
  public:
    /// True when this process may write in `dir` (made when missing); false with `why` otherwise.
    static bool Claim(const std::string& dir, std::string& why);
    /// Tries again to take a directory claimed without success (the owner has gone); true when
    /// it is now this process's. False, doing nothing, for a directory never claimed.
    static bool Reclaim(const std::string& dir, std::string& why);
    /// True when this process holds the directory.
    static bool Owned(const std::string& dir);
    /// Gives up one claim; the lock is released with the last.
    static void Release(const std::string& dir);
};

}  // namespace hop
