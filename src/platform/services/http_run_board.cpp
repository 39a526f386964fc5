#include "hop/platform/services/http_run_board.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "hop/platform/data/atomic_file.h"
#include "hop/platform/services/http_client.h"
#include "hop/platform/services/run_board_queue.h"

namespace hop {

#if HOP_HAVE_HTTPLIB
namespace {

// What the sender shares with the game's thread. Held by both, so that a sender still waiting on
// the network when the game quits finds it alive.
struct Shared {
    RunBoardConfig config;
    std::mutex mutex;
    std::condition_variable wake, idle;
    struct Pending {
        RunStartInfo start;
        int64_t score;
        Replay replay;
    };
    std::vector<Pending> pending;
    bool stopping = false;
    bool writing = false;  // pending runs being written to the queue
    bool finished = false;
    std::optional<BoardStanding> standing;
    int64_t sequence = 0;
};

class HttpRunBoard : public IRunBoard {
  public:
    explicit HttpRunBoard(RunBoardConfig c) : shared_(std::make_shared<Shared>()) {
        shared_->config = std::move(c);
        thread_ = std::thread([s = shared_] { Run(*s); });
    }
    ~HttpRunBoard() override {
        std::unique_lock lock(shared_->mutex);
        shared_->stopping = true;
        shared_->wake.notify_all();
        // The sender writes the runs still pending, tries the queue once more, and ends; if the
        // network holds it longer, what is left stays queued for the next start.
        if (shared_->idle.wait_for(lock, std::chrono::seconds(10),
                                   [this] { return shared_->finished; })) {
            lock.unlock();
            thread_.join();
        } else {
            lock.unlock();
            thread_.detach();
        }
    }
    bool online() const override { return true; }
    void RunStarted(const RunStartInfo& start) override { start_ = start; }
    void RunEnded(int64_t score) override {
        Replay replay = shared_->config.replay ? shared_->config.replay() : Replay{};
        std::lock_guard lock(shared_->mutex);
        shared_->pending.push_back({start_, score, std::move(replay)});
        shared_->wake.notify_all();
    }
    std::optional<BoardStanding> Standing() const override {
        std::lock_guard lock(shared_->mutex);
        return shared_->standing;
    }

  private:
    static void WritePending(Shared& s) {
        std::vector<Shared::Pending> batch;
        {
            std::lock_guard lock(s.mutex);
            batch.swap(s.pending);
            s.writing = !batch.empty();
        }
        for (auto& p : batch)
            board::QueueRun(s.config.queueDir, board::RunBody(s.config, p.start, p.score, p.replay),
                            s.sequence++);
        std::lock_guard lock(s.mutex);
        s.writing = false;
        s.idle.notify_all();
    }

    // Sends the queued runs in order; false when the server cannot take them now.
    static bool SendQueued(Shared& s, HttpClient& http) {
        for (const auto& f : board::QueuedRuns(s.config.queueDir)) {
            const auto body = ReadFileText(f);
            if (!body) continue;
            auto res = http.Post(board::RunsPath(s.config), *body, "application/json");
            if (board::SettleRun(f, res ? res->status : 0, res ? res->body : std::string()) ==
                board::Sent::Later)
                return false;
        }
        return true;
    }

    static std::optional<BoardStanding> Fetch(Shared& s, HttpClient& http) {
        auto top = http.Get(board::TopPath(s.config));
        if (!top || top->status != 200) return std::nullopt;
        auto out = board::ParseTop(top->body);
        if (!out) return std::nullopt;
        auto own = http.Get(board::OwnPath(s.config));
        if (own && own->status == 200) board::ParseOwn(own->body, s.config.player, *out);
        return out;
    }

    static void Run(Shared& s) {
        std::error_code ec;
        std::filesystem::create_directories(s.config.queueDir, ec);
        // Without a client (the module gone since the game checked) runs are still queued.
        std::string why;
        auto http = HttpClient::Connect(s.config.url, HttpClient::Timeouts{2, 60, 10}, &why);
        if (!http)
            std::fprintf(stderr, "hopball: cannot reach the board server: %s; runs stay queued\n",
                         why.c_str());
        for (;;) {
            WritePending(s);
            const bool sent = http && SendQueued(s, *http);
            bool stopping = false;
            {
                std::lock_guard lock(s.mutex);
                stopping = s.stopping;
            }
            auto standing = sent && !stopping ? Fetch(s, *http) : std::nullopt;
            std::unique_lock lock(s.mutex);
            if (!s.stopping) s.standing = std::move(standing);
            if (s.stopping && s.pending.empty()) break;
            s.wake.wait_for(lock, std::chrono::seconds(s.config.retrySeconds),
                            [&s] { return s.stopping || !s.pending.empty(); });
        }
        std::lock_guard lock(s.mutex);
        s.finished = true;
        s.idle.notify_all();
    }

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    RunStartInfo start_;  // the run started last (main thread only)
};

}  // namespace

bool HttpRunBoardAvailable() { return HttpClient::Available(); }
std::shared_ptr<IRunBoard> MakeHttpRunBoard(RunBoardConfig config) {
    return std::make_shared<HttpRunBoard>(std::move(config));
}
#elif !defined(__EMSCRIPTEN__)  // the browser's client is fetch_run_board.cpp
bool HttpRunBoardAvailable() { return false; }
std::shared_ptr<IRunBoard> MakeHttpRunBoard(RunBoardConfig) { return nullptr; }
#endif

}  // namespace hop
