#include "platform/services/http_run_board.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "platform/data/atomic_file.h"
#include "platform/data/json_text.h"
#include "platform/services/http_client.h"

namespace hop {

#if HOP_HAVE_HTTPLIB
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string PathSegment(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A fresh id for a run (128 random bits), so that the server knows a run sent twice.
std::string RunId() {
    static const char* hex = "0123456789abcdef";
    std::random_device rd;
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const uint32_t v = rd();
        for (int b = 0; b < 8; ++b) out += hex[(v >> (4 * b)) & 15];
    }
    return out;
}

// What the sender shares with the game's thread. Held by both, so that a sender still waiting on
// the network when the game quits finds it alive.
struct Shared {
    RunBoardConfig config;
    std::mutex mutex;
    std::condition_variable wake, idle;
    struct Pending {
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
    void RunEnded(int64_t score) override {
        Replay replay = shared_->config.replay ? shared_->config.replay() : Replay{};
        std::lock_guard lock(shared_->mutex);
        shared_->pending.push_back({score, std::move(replay)});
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
        const RunBoardConfig& c = s.config;
        for (auto& p : batch) {
            const json body = {{"player", c.player},
                               {"version", c.version},
                               {"seed", c.seed},
                               {"world", c.world},
                               {"worldscore", c.worldScore},
                               {"best", c.best},
                               {"score", p.score},
                               {"run_id", RunId()},
                               {"replay", FormatReplay(p.replay)}};
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            char name[64];
            std::snprintf(name, sizeof name, "run-%013lld-%04lld.json", static_cast<long long>(now),
                          static_cast<long long>(s.sequence++ % 10000));
            std::string error;
            if (!WriteFileAtomic((fs::path(c.queueDir) / name).string(), DumpJson(body), &error))
                // The game's log is the main thread's; this thread says it on stderr.
                std::fprintf(stderr, "hopball: cannot queue a run for the board in %s: %s\n",
                             c.queueDir.c_str(), error.c_str());
        }
        std::lock_guard lock(s.mutex);
        s.writing = false;
        s.idle.notify_all();
    }

    // Sends the queued runs in order; false when the server cannot take them now.
    static bool SendQueued(Shared& s, HttpClient& http) {
        const RunBoardConfig& c = s.config;
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(c.queueDir, ec))
            if (e.path().extension() == ".json" &&
                e.path().filename().string().rfind("run-", 0) == 0)
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const auto body = ReadFileText(f.string());
            if (!body) continue;
            auto res = http.Post("/v1/boards/" + PathSegment(c.board) + "/runs", *body,
                                 "application/json");
            if (!res) return false;  // not reachable
            if (res->status == 429 || res->status == 503 || res->status >= 500) return false;
            if (res->status == 201) {
                fs::remove(f, ec);
            } else {
                fs::rename(f, fs::path(f.string() + ".refused"), ec);
                WriteFileAtomic(f.string() + ".refused.reason",
                                std::to_string(res->status) + " " + res->body + "\n");
            }
        }
        return true;
    }

    static std::optional<BoardStanding> Fetch(Shared& s, HttpClient& http) {
        const RunBoardConfig& c = s.config;
        const std::string base = "/v1/boards/" + PathSegment(c.board);
        auto top = http.Get(base + "?limit=10");
        if (!top || top->status != 200) return std::nullopt;
        BoardStanding out;
        const json t = json::parse(top->body, nullptr, false);
        if (t.is_discarded() || !t.contains("entries") || !t["entries"].is_array())
            return std::nullopt;
        for (const auto& e : t["entries"])
            if (e.is_object())
                out.top.push_back({e.value("rank", int64_t{0}), e.value("player", std::string()),
                                   e.value("score", int64_t{0})});
        auto own = http.Get(base + "/around/" + PathSegment(c.player) + "?radius=0");
        if (own && own->status == 200) {
            const json a = json::parse(own->body, nullptr, false);
            if (!a.is_discarded() && a.contains("entries") && a["entries"].is_array())
                for (const auto& e : a["entries"])
                    if (e.is_object() && e.value("player", std::string()) == c.player) {
                        out.ownRank = e.value("rank", int64_t{0});
                        out.ownBest = e.value("score", int64_t{0});
                    }
        }
        return out;
    }

    static void Run(Shared& s) {
        std::error_code ec;
        fs::create_directories(s.config.queueDir, ec);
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
};

}  // namespace

bool HttpRunBoardAvailable() { return HttpClient::Available(); }
std::shared_ptr<IRunBoard> MakeHttpRunBoard(RunBoardConfig config) {
    return std::make_shared<HttpRunBoard>(std::move(config));
}
#else
bool HttpRunBoardAvailable() { return false; }
std::shared_ptr<IRunBoard> MakeHttpRunBoard(RunBoardConfig) { return nullptr; }
#endif

}  // namespace hop
