// A ranked run's replay, for players to watch how it was made.
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "hop/platform/services/watch_run.h"
#include "server/board_server.h"
#include "server/names.h"

namespace hop::server {
namespace {

void RefuseJson(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(nlohmann::json{{"error", why}}.dump(), "application/json");
}

}  // namespace

// GET /v1/boards/{id}/runs/{run}/replay: the run's canonical replay as the game's replay text,
// after the header that tells how it started and what it scored (watch_run.h). A stored run never
// changes, so the answer may be cached; for an hour only, as a run hidden by moderation goes.
void BoardServer::WatchRun(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!IsBoardId(board) || !KnownBoard(board)) return RefuseJson(res, 404, "no such board");
    const std::string id = req.matches[2];
    const auto run = id.size() <= 18 ? store_.FindRun(board, std::stoll(id)) : std::nullopt;
    if (!run) return RefuseJson(res, 404, "no such run on this board");
    // Runs stored before their start was kept would not replay to their score.
    if (!run->startKnown)
        return RefuseJson(res, 404, "this run was stored before runs could be watched");
    const std::string etag = "\"" + run->fingerprint + "\"";
    res.set_header("Cache-Control", "public, max-age=3600");
    res.set_header("ETag", etag);
    res.set_header("X-Content-Type-Options", "nosniff");
    if (!run->fingerprint.empty() && req.get_header_value("If-None-Match") == etag) {
        res.status = 304;
        return;
    }
    RunStartInfo start;
    start.seed = run->seed;
    start.world = run->world;
    start.worldScore = run->worldScore;
    start.best = run->best;
    start.again = run->again;
    res.status = 200;
    res.set_content(FormatWatchRun("run " + id + " of board " + board + ", by " + run->player,
                                   start, run->score, run->replay),
                    "text/plain; charset=utf-8");
}

}  // namespace hop::server
