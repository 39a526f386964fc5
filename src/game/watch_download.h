#pragma once
// A run to watch, downloaded off the main thread (DownloadWatchRun waits on the network, and no
// frame may). The download outlives its owner when that goes first: its thread ends on its own.
#include <memory>
#include <optional>
#include <string>

#include "hop/platform/services/watch_run.h"

namespace hop {

class WatchDownload {
  public:
    // Starts downloading the run at `url` (one started before is forgotten).
    void Start(const std::string& url);
    // Whether a download is under way.
    bool busy() const;
    // The run once it has come, taken once; nullopt while busy, when none was started, or after
    // a failure (then error() says why).
    std::optional<WatchRun> Take();
    const std::string& error() const { return error_; }

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::string error_;
};

}  // namespace hop
