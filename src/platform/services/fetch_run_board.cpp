// The online board in the browser: the same queue as the desktop's client (run_board_queue.h),
// sent with the browser's own requests (emscripten's fetch). Everything runs on the page's one
// thread, between frames: a run that ends is written to the queue directory (in the browser's
// storage, so it outlives the page) on its game-over frame, and each request only
// starts; its answer arrives later as a callback, so no frame waits on the network. While the
// server cannot be reached the runs stay queued and are tried again every `retrySeconds`, also by
// a later visit of the page.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "hop/platform/data/atomic_file.h"
#include "hop/platform/services/http_run_board.h"
#include "hop/platform/services/run_board_queue.h"

namespace hop {
namespace {

struct State {
    RunBoardConfig config;
    struct Pending {
        RunStartInfo start;
        int64_t score;
        Replay replay;
    };
    std::vector<Pending> pending;  // ended runs not yet written to the queue
    std::optional<BoardStanding> standing;
    std::optional<BoardStanding> reading;  // the top while the own rank is being read
    bool busy = false;                     // a request is out
    bool again = false;                    // runs were queued while it was out
    bool stopped = false;                  // the board was replaced: no more requests
    long timer = 0;                        // the next try, 0: none set
    void* timerHold = nullptr;             // what the timer's callback holds
    int64_t sequence = 0;
    std::string file;                      // the queued run being sent
    std::string body;                      // its text, alive while the request is out
    std::vector<board::StockToken> stock;  // the run tokens kept (see TakeToken)
    int64_t tokensAsked = -1;              // when more were last asked for (seconds)
    std::string note;                      // what the player should know of their runs
    std::string player;                    // the name runs go under ("": not chosen yet)
};
using StateRef = std::shared_ptr<State>;

void Pump(const StateRef& s);

// The callbacks get a state that outlives the board object, so an answer that arrives after the
// game replaced the board finds it still there.
void* Hold(const StateRef& s) { return new StateRef(s); }
StateRef Release(void* user) {
    std::unique_ptr<StateRef> held(static_cast<StateRef*>(user));
    return *held;
}

// A run that began without a token cannot be ranked: it is set aside, not sent.
void WritePending(State& s) {
    for (auto& p : s.pending) {
        const std::string body = board::RunBody(s.config, p.start, p.score, p.replay);
        if (!p.start.token.empty()) {
            board::QueueRun(s.config.queueDir, body, s.sequence++);
            continue;
        }
        board::SetAsideUnranked(s.config.queueDir, body, s.sequence++, board::kNoTokenNote);
        s.note = board::kNoTokenNote;
    }
    s.pending.clear();
}

void CancelTimer(State& s) {
    if (!s.timer) return;
    emscripten_clear_timeout(s.timer);
    Release(s.timerHold);
    s.timer = 0;
    s.timerHold = nullptr;
}

// The next try in `ms` milliseconds, instead of the one set before.
void Schedule(const StateRef& s, double ms) {
    CancelTimer(*s);
    s->timerHold = Hold(s);
    s->timer = emscripten_set_timeout(
        [](void* user) {
            StateRef st = Release(user);
            st->timer = 0;
            st->timerHold = nullptr;
            if (st->stopped) return;
            WritePending(*st);
            Pump(st);
        },
        ms, s->timerHold);
}

using Answered = void (*)(const StateRef&, int status, std::string answer);

// Starts a request; `done` gets the status (0: no answer) and the answer's text.
void Send(const StateRef& s, const char* method, const std::string& path, const std::string* body,
          Answered done, unsigned timeoutMs) {
    struct Request {
        StateRef state;
        Answered done;
    };
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = timeoutMs;
    static const char* const kJson[] = {"Content-Type", "application/json", nullptr};
    if (body) {
        attr.requestHeaders = kJson;
        attr.requestData = body->data();
        attr.requestDataSize = body->size();
    }
    attr.userData = new Request{s, done};
    attr.onsuccess = attr.onerror = [](emscripten_fetch_t* f) {
        std::unique_ptr<Request> r(static_cast<Request*>(f->userData));
        const int status = static_cast<int>(f->status);
        std::string answer(f->data ? f->data : "", f->data ? f->numBytes : 0);
        emscripten_fetch_close(f);
        const StateRef& st = r->state;
        st->busy = false;
        r->done(st, status, std::move(answer));
        if (st->again && !st->busy && !st->stopped) {
            st->again = false;
            Pump(st);
        }
    };
    s->busy = true;
    std::string url = s->config.url;
    while (!url.empty() && url.back() == '/') url.pop_back();
    emscripten_fetch(&attr, (url + path).c_str());
}

// Not reachable (or busy): the card shows the board on this device until a later try works.
void TryLater(const StateRef& s) {
    s->standing.reset();
    if (!s->stopped) Schedule(s, s->config.retrySeconds * 1000.0);
}

void OwnRead(const StateRef& s, int status, std::string answer) {
    if (status == 200 && s->reading) board::ParseOwn(answer, s->player, *s->reading);
    s->standing = std::move(s->reading);
    s->reading.reset();
    // The standings move as others play: read them again later.
    if (!s->stopped) Schedule(s, s->config.retrySeconds * 1000.0);
}

void TopRead(const StateRef& s, int status, std::string answer) {
    s->reading = status == 200 ? board::ParseTop(answer) : std::nullopt;
    if (!s->reading) return TryLater(s);
    if (s->stopped) return;
    // A player without a name has no place on the board yet.
    if (s->player.empty()) return OwnRead(s, 0, std::string());
    Send(s, "GET", board::OwnPath(s->config, s->player), nullptr, OwnRead, 10000);
}

void TokensRead(const StateRef& s, int status, std::string answer) {
    if (status == 201) {
        auto fresh = board::ParseTokens(answer, board::NowSeconds());
        s->stock.insert(s->stock.end(), fresh.begin(), fresh.end());
        if (!fresh.empty()) board::WriteStock(s->config.tokenStock, s->stock);
    }
    Pump(s);
}

void RunSent(const StateRef& s, int status, std::string answer) {
    if (board::SettleRun(s->file, status, answer) == board::Sent::Later) return TryLater(s);
    Pump(s);  // the next queued run, or the standings
}

// Sends the oldest queued run, or, when none is left, reads the standings.
void Pump(const StateRef& s) {
    if (s->stopped) return;
    if (s->busy) {
        s->again = true;
        return;
    }
    // Tokens first when the stock runs low: the next run needs one to be ranked. Asked for at
    // most once per retry period while the server does not hand them out.
    const int64_t now = board::NowSeconds();
    if (!s->config.tokenStock.empty() && !s->config.installKey.empty() &&
        s->stock.size() < board::kTokenStockLow &&
        (s->tokensAsked < 0 || now - s->tokensAsked >= s->config.retrySeconds)) {
        s->tokensAsked = now;
        s->body = board::TokensBody(s->config.installKey);
        Send(s, "POST", board::kTokensPath, &s->body, TokensRead, 10000);
        return;
    }
    // Runs queued before the player chose a name wait for it.
    for (const auto& f :
         s->player.empty() ? std::vector<std::string>() : board::QueuedRuns(s->config.queueDir)) {
        auto body = ReadFileText(f);
        if (!body) continue;
        s->file = f;
        s->body = board::NamedRun(*body, s->player);
        // A check replays the whole run on the server: give it time.
        Send(s, "POST", board::RunsPath(s->config), &s->body, RunSent, 60000);
        return;
    }
    Send(s, "GET", board::TopPath(s->config), nullptr, TopRead, 10000);
}

class FetchRunBoard : public IRunBoard {
  public:
    explicit FetchRunBoard(RunBoardConfig c) : state_(std::make_shared<State>()) {
        state_->config = std::move(c);
        state_->player = state_->config.player;
        if (!state_->config.tokenStock.empty())
            state_->stock = board::ReadStock(state_->config.tokenStock);
        board::PrepareQueue(state_->config.queueDir);
        Schedule(state_, 0);  // what an earlier visit left queued
    }
    ~FetchRunBoard() override {
        WritePending(*state_);
        state_->stopped = true;
        CancelTimer(*state_);
    }
    bool online() const override { return true; }
    std::optional<RunToken> TakeToken() override {
        auto token = board::TakeStockToken(state_->stock, board::NowSeconds());
        board::WriteStock(state_->config.tokenStock, state_->stock);
        Schedule(state_, 0);  // the stock filled again when it runs low
        return token;
    }
    std::string Note() const override { return state_->note; }
    // Only copies the run: it is written and sent after this frame.
    void RunStarted(const RunStartInfo& start) override { start_ = start; }
    // The run is in the queue (the browser's storage) before the game goes on; it is sent after
    // this frame.
    void RunEnded(int64_t score) override {
        Replay replay = state_->config.replay ? state_->config.replay() : Replay{};
        state_->pending.push_back({start_, score, std::move(replay)});
        WritePending(*state_);
        Schedule(state_, 0);
    }
    std::optional<BoardStanding> Standing() const override { return state_->standing; }
    bool NeedsPlayerName() const override {
        return state_->config.sendRuns && state_->player.empty();
    }
    void SetPlayerName(const std::string& name) override {
        if (!state_->config.nameFile.empty()) board::KeepPlayerName(state_->config.nameFile, name);
        state_->player = name;
        Schedule(state_, 0);  // the runs that waited for it go now
    }

  private:
    StateRef state_;
    RunStartInfo start_;  // the run started last
};

}  // namespace

bool HttpRunBoardAvailable() { return true; }
std::shared_ptr<IRunBoard> MakeHttpRunBoard(RunBoardConfig config) {
    return std::make_shared<FetchRunBoard>(std::move(config));
}

}  // namespace hop
#endif
