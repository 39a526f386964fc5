#pragma once
// The board service over HTTP (JSON bodies):
//   POST /v1/tokens                      a few run tokens for an install (tokens.h)
//   POST /v1/boards/{id}/runs            a run to check and store; answers its rank
//   POST /v1/boards/{id}/runs/delete     an install's signed delete of its runs (signed_delete.h)
//   GET  /v1/boards/{id}?limit=N         the top N (1..100, default 10), one best per player
//   GET  /v1/boards/{id}/around/{player}?radius=R   the player's entry and R on each side
//   GET  /v1/boards/{id}/runs/{run}/replay           a ranked run to watch (board_watch.cpp)
//   GET  /healthz                        the database and the checker pool (200, or 503)
//   GET  /metrics                        counters in the Prometheus text format
// The entries of the top and around name the run each shows ("run": its id).
// Every refusal is a status with {"error": "..."}; the service's limits are in BoardSettings.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/admission.h"
#include "server/http_front.h"
#include "server/store.h"
#include "server/tokens.h"
#include "server/verifier.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace hop::server {

struct RunRequest;

struct BoardSettings {
    std::vector<std::string> boards;          // the board ids served
    std::vector<std::string> allowedOrigins;  // CORS: origins whose pages may call the service
    std::string version;                      // the game version runs must come from
    std::string signingKey;                   // what signs the run tokens (a setting)
    // Bytes of a request body: a 30-minute run recorded in a window, a frame time for every frame
    // at full precision, is a body of 1.57 MB (measured); 2 MiB leaves a third more.
    std::size_t maxBody = 2u << 20;
    int64_t maxFrames = 108000;  // frames of a replay (30 minutes at 60 a second)
    BudgetSettings budget;       // what each address prefix may cost
    int requestThreads = 0;      // 0: four per core, at least 8
    FrontLimits front;  // connection and request limits (maxBody and threads are set from above)
};

class BoardServer {
  public:
    BoardServer(BoardSettings settings, Store& store, Verifier& verifier);
    ~BoardServer();
    // Binds `host`:`port` (0: any free port); the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop().
    void Listen();
    void Stop();

  private:
    // Each route's handler is a function of its own.
    void Routes();
    // /healthz and /metrics (board_health.cpp).
    void HealthRoutes();
    bool KnownBoard(const std::string& id) const;
    // CORS headers for allowed origins, and the answer to a preflight; true when it answered.
    bool Preflight(const httplib::Request& req, httplib::Response& res) const;
    void PostTokens(const httplib::Request& req, httplib::Response& res);
    void PostRun(const httplib::Request& req, httplib::Response& res);
    // The run of the request's body, its token checked; false (and a refusal) when it is bad.
    bool ReadRun(const httplib::Request& req, httplib::Response& res, RunRequest& run) const;
    // Answers a run whose token was used already; false when it was not.
    bool AnswerUsedToken(const RunRequest& run, httplib::Response& res);
    // Replays the run and stores it when it makes its score.
    void CheckAndStore(const httplib::Request& req, httplib::Response& res, const RunRequest& run);
    // An install's signed delete of its own runs (signed_delete.h).
    void DeleteRuns(const httplib::Request& req, httplib::Response& res);
    void GetTop(const httplib::Request& req, httplib::Response& res);
    void GetAround(const httplib::Request& req, httplib::Response& res);
    // A run to watch (board_watch.cpp).
    void WatchRun(const httplib::Request& req, httplib::Response& res);

    BoardSettings settings_;
    TokenSigner signer_;
    Store& store_;
    Verifier& verifier_;
    std::unique_ptr<HttpFront> http_;
    Admission admission_;
};

}  // namespace hop::server
