#pragma once
/// \file
/// Whether the player's progress is being kept. Storage code reports each reason it cannot keep
/// it (a failed write with the OS error, no data directory, another instance on the directory):
/// the reason goes to the log once per run, and the screen shows one small notice per run
/// (TakeNotice hands it to whoever draws it).
#include <string>

namespace hop {

/// Whether progress is kept (see the file's description).
class SaveStatus {
  public:
    /// Reports a reason progress is not kept (logged once per run).
    static void Report(const std::string& reason);
    /// The notice to show, the first time it is asked for after a report in this run.
    static bool TakeNotice(std::string& text);
    /// True once anything was reported in this run.
    static bool failing() { return !reasons_.empty(); }
    /// A new run (a new engine): forgets what was reported and shown.
    static void Reset();

  private:
    static inline std::string reasons_;
    static inline bool shown_ = false;
};

}  // namespace hop
