#include "hop/platform/services/http_run_board.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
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
    bool queued = false;  // a run was queued since the sender last looked
    bool stopping = false;
    bool finished = false;
    std::optional<BoardStanding> standing;
    std::vector<board::StockToken> stock;  // the run tokens kept (see TakeToken)
    bool stockChanged = false;             // to be written to its file
    std::string note;                      // what the player should know of their runs
    std::string player;                    // the name runs go under ("": not chosen yet)
};

class HttpRunBoard : public IRunBoard {
  public:
    explicit HttpRunBoard(RunBoardConfig c) : shared_(std::make_shared<Shared>()) {
        shared_->config = std::move(c);
        shared_->player = shared_->config.player;
        if (!shared_->config.tokenStock.empty())
            shared_->stock = board::ReadStock(shared_->config.tokenStock);
        board::PrepareQueue(shared_->config.queueDir);
        shared_->note = board::ReadNote(shared_->config.queueDir);
        thread_ = std::thread([s = shared_] { Run(*s); });
    }
    ~HttpRunBoard() override {
        std::unique_lock lock(shared_->mutex);
        shared_->stopping = true;
        shared_->wake.notify_all();
        // The sender tries the queue once more and ends; if the network holds it longer, what is
        // left stays queued for the next start (every run is on disk already).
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
    std::optional<RunToken> TakeToken() override {
        std::lock_guard lock(shared_->mutex);
        auto token = board::TakeStockToken(shared_->stock, board::NowSeconds());
        shared_->stockChanged = true;
        shared_->wake.notify_all();  // written, and the stock filled again, off this thread
        return token;
    }
    std::string Note() const override {
        std::lock_guard lock(shared_->mutex);
        return shared_->note;
    }
    void RunStarted(const RunStartInfo& start) override { start_ = start; }
    // The run is on disk (queued, or set aside when it cannot be ranked) before the game goes
    // on, so that quitting never loses it; the sender only sends.
    void RunEnded(int64_t score) override {
        const RunBoardConfig& c = shared_->config;
        if (!c.sendRuns) return;
        const Replay replay = c.replay ? c.replay() : Replay{};
        const std::string body = board::RunBody(c, start_, score, replay);
        const bool ranked = !start_.token.empty();
        if (ranked)
            board::QueueRun(c.queueDir, body, sequence_++);
        else
            board::SetAsideUnranked(c.queueDir, body, sequence_++, board::kNoTokenNote);
        if (!ranked) board::KeepNote(c.queueDir, board::kNoTokenNote);
        std::lock_guard lock(shared_->mutex);
        if (!ranked) shared_->note = board::kNoTokenNote;
        shared_->queued = true;
        shared_->wake.notify_all();
    }
    std::optional<BoardStanding> Standing() const override {
        std::lock_guard lock(shared_->mutex);
        return shared_->standing;
    }
    std::string RunReplayUrl(int64_t run) const override {
        return run > 0 ? shared_->config.url + board::WatchPath(shared_->config, run) : "";
    }
    bool NeedsPlayerName() const override {
        std::lock_guard lock(shared_->mutex);
        return shared_->config.sendRuns && shared_->player.empty();
    }
    void SetPlayerName(const std::string& name) override {
        if (!shared_->config.nameFile.empty())
            board::KeepPlayerName(shared_->config.nameFile, name);
        std::lock_guard lock(shared_->mutex);
        shared_->player = name;
        shared_->queued = true;  // the runs that waited for it go now
        shared_->wake.notify_all();
    }

  private:
    // Writes the stock when it changed, and asks for more tokens when it runs low.
    static void KeepStock(Shared& s, HttpClient* http) {
        if (s.config.tokenStock.empty()) return;
        std::vector<board::StockToken> stock;
        bool changed = false, low = false;
        {
            std::lock_guard lock(s.mutex);
            changed = s.stockChanged;
            s.stockChanged = false;
            low = s.stock.size() < board::kTokenStockLow;
        }
        if (low && http && !s.config.installKey.empty()) {
            auto res = http->Post(board::kTokensPath, board::TokensBody(s.config.installKey),
                                  "application/json");
            if (res && res->status == 201) {
                auto fresh = board::ParseTokens(res->body, board::NowSeconds());
                std::lock_guard lock(s.mutex);
                s.stock.insert(s.stock.end(), fresh.begin(), fresh.end());
                changed = changed || !fresh.empty();
            }
        }
        if (!changed) return;
        {
            std::lock_guard lock(s.mutex);
            stock = s.stock;
        }
        board::WriteStock(s.config.tokenStock, stock);
    }

    // Sends the queued runs in order; false when the server cannot take them now.
    static bool SendQueued(Shared& s, HttpClient& http, const std::string& player) {
        for (const auto& f : board::QueuedRuns(s.config.queueDir)) {
            const auto body = ReadFileText(f);
            if (!body) continue;
            auto res = http.Post(board::RunsPath(s.config), board::NamedRun(*body, player),
                                 "application/json");
            std::string reason;
            const auto sent = board::SettleRun(f, res ? res->status : 0,
                                               res ? res->body : std::string(), &reason);
            if (sent == board::Sent::Later) return false;
            // A refusal is said until a later run is taken.
            const std::string note =
                sent == board::Sent::Refused ? board::RefusedNote(reason) : std::string();
            bool changed = false;
            {
                std::lock_guard lock(s.mutex);
                changed = s.note != note;
                s.note = note;
            }
            if (changed) board::KeepNote(s.config.queueDir, note);
        }
        return true;
    }

    static std::string Player(Shared& s) {
        std::lock_guard lock(s.mutex);
        return s.player;
    }

    static std::optional<BoardStanding> Fetch(Shared& s, HttpClient& http) {
        auto top = http.Get(board::TopPath(s.config));
        if (!top || top->status != 200) return std::nullopt;
        auto out = board::ParseTop(top->body);
        if (!out) return std::nullopt;
        // A player without a name has no place on the board yet.
        if (const std::string player = Player(s); !player.empty()) {
            auto own = http.Get(board::OwnPath(s.config, player));
            if (own && own->status == 200) board::ParseOwn(own->body, player, *out);
        }
        return out;
    }

    static void Run(Shared& s) {
        // A server that closes the connection while a run is being sent must not end the game
        // with SIGPIPE (the HTTP library sends without MSG_NOSIGNAL): blocked in this thread, the
        // send fails with EPIPE instead and the run stays queued.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // Without a client (the module gone since the game checked) runs are still queued.
        std::string why;
        auto http = HttpClient::Connect(s.config.url, HttpClient::Timeouts{2, 60, 10}, &why);
        if (!http)
            std::fprintf(stderr, "hopball: cannot reach the board server: %s; runs stay queued\n",
                         why.c_str());
        // The standings first, for the leaderboard card, then tokens and the queue (checks
        // take their time), then the standings again.
        if (http) {
            auto standing = Fetch(s, *http);
            std::lock_guard lock(s.mutex);
            s.standing = std::move(standing);
        }
        for (;;) {
            {
                std::lock_guard lock(s.mutex);
                s.queued = false;
            }
            if (s.config.sendRuns) KeepStock(s, http.get());
            // Runs queued before the player chose a name wait for it (the standings are read).
            const std::string player = Player(s);
            const bool sent =
                http && (!s.config.sendRuns || player.empty() || SendQueued(s, *http, player));
            bool stopping = false;
            {
                std::lock_guard lock(s.mutex);
                stopping = s.stopping;
            }
            auto standing = sent && !stopping ? Fetch(s, *http) : std::nullopt;
            std::unique_lock lock(s.mutex);
            if (!s.stopping) s.standing = std::move(standing);
            if (s.stopping) break;
            s.wake.wait_for(lock, std::chrono::seconds(s.config.retrySeconds),
                            [&s] { return s.stopping || s.queued || s.stockChanged; });
        }
        std::lock_guard lock(s.mutex);
        s.finished = true;
        s.idle.notify_all();
    }

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    int64_t sequence_ = 0;  // runs this client wrote (main thread only)
    RunStartInfo start_;    // the run started last (main thread only)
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
