/*
 * Hands a result from a detached worker thread to its owner through a shared block guarded by a
 * mutex.
 */
#include "game/watch_download.h"

#include <mutex>
#include <thread>

namespace hop {

struct WatchDownload::Shared {
    std::mutex mutex;
    bool done = false;
    std::optional<WatchRun> run;
    std::string error;
};

void WatchDownload::Start(const std::string& url) {
    // A fresh block for each start cuts off an earlier thread, which still writes to its own
    // block.
    shared_ = std::make_shared<Shared>();
    error_.clear();
    std::thread([s = shared_, url] {
        std::string error;
        auto run = DownloadWatchRun(url, &error);
        // Locked only after the download, so busy() and Take() do not wait on the network.
        std::lock_guard lock(s->mutex);
        s->run = std::move(run);
        s->error = std::move(error);
        s->done = true;
    }).detach();
}

bool WatchDownload::busy() const {
    if (!shared_) return false;
    std::lock_guard lock(shared_->mutex);
    return !shared_->done;
}

std::optional<WatchRun> WatchDownload::Take() {
    if (!shared_) return std::nullopt;
    std::optional<WatchRun> run;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->done) return std::nullopt;
        run = std::move(shared_->run);
        error_ = shared_->error;
    }
    // The lock is released by now, as this may drop the last reference and destroy the mutex with
    // it.
    shared_.reset();
    return run;
}

}  // namespace hop
