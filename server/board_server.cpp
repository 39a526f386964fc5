#include "server/board_server.h"

#include <httplib.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "hop/platform/data/json_text.h"
#include "server/address_prefix.h"
#include "server/canonical_replay.h"
#include "server/json_depth.h"
#include "server/names.h"

namespace hop::server {
namespace {

using json = nlohmann::json;

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
    Reply(res, status, {{"error", why}});
}

// The server's own failure: never the client's fault, so never a 4xx; the client tries later.
void Unavailable(httplib::Response& res, const std::string& why) {
    res.set_header("Retry-After", "5");
    Refuse(res, 503, why);
}

json Entries(const std::vector<BoardEntry>& entries) {
    json out = json::array();
    for (const auto& e : entries)
        out.push_back({{"rank", e.rank}, {"player", e.player}, {"score", e.score}});
    return out;
}

// An optional integer query parameter within [lo, hi]; false (and a refusal) when it is bad.
bool IntParam(const httplib::Request& req, httplib::Response& res, const char* name, int lo, int hi,
              int& value) {
    if (!req.has_param(name)) return true;
    const std::string text = req.get_param_value(name);
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(text, &used);
    } catch (...) {
        used = 0;
    }
    if (used == 0 || used != text.size() || v < lo || v > hi) {
        Refuse(res, 400,
               std::string(name) + " must be a whole number from " + std::to_string(lo) + " to " +
                   std::to_string(hi));
        return false;
    }
    value = v;
    return true;
}

// A whole number field of the run within [lo, hi]; "" when good, else the reason.
std::string IntField(const json& run, const char* name, int64_t lo, int64_t hi, bool required,
                     int64_t& out) {
    if (!run.contains(name)) return required ? std::string("\"") + name + "\" is missing" : "";
    const json& v = run[name];
    if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
        return std::string("\"") + name + "\" must be a whole number from " + std::to_string(lo) +
               " to " + std::to_string(hi);
    out = v.get<int64_t>();
    return "";
}

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What the request's address is counted by.
std::string Prefix(const httplib::Request& req) {
    const std::string prefix = AddressPrefix(req.remote_addr);
    return prefix.empty() ? req.remote_addr : prefix;
}

// A run's standing as the answer says it.
json Standing(const StoreResult& s, int64_t score) {
    return {{"rank", s.rank}, {"best", s.best}, {"score", score}};
}

}  // namespace

BoardServer::BoardServer(BoardSettings settings, Store& store, Verifier& verifier)
    : settings_(std::move(settings)),
      signer_(settings_.signingKey),
      store_(store),
      verifier_(verifier),
      admission_(store, settings_.budget) {
    int threads = settings_.requestThreads;
    if (threads <= 0)
        threads = std::max(8, 4 * static_cast<int>(std::thread::hardware_concurrency()));
    FrontLimits limits = settings_.front;
    limits.maxBody = settings_.maxBody;
    limits.threads = threads;
    // Each check holds four pipe ends while it runs; the database a few more.
    limits.reserveDescriptors = 32 + 4 * verifier_.workers();
    http_ = std::make_unique<HttpFront>(limits);
    Routes();
    HealthRoutes();
}

BoardServer::~BoardServer() = default;

int BoardServer::Bind(const std::string& host, int port) { return http_->Bind(host, port); }

void BoardServer::Listen() { http_->Listen(); }
void BoardServer::Stop() { http_->Stop(); }

void BoardServer::Routes() {
    auto& h = http_->routes();
    const auto known = [this](const std::string& id) {
        return std::find(settings_.boards.begin(), settings_.boards.end(), id) !=
               settings_.boards.end();
    };

    // CORS: the allowed origins get the headers on every answer, and their preflights an OK.
    h.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const std::string origin = req.get_header_value("Origin");
        const bool allowed = !origin.empty() && std::find(settings_.allowedOrigins.begin(),
                                                          settings_.allowedOrigins.end(),
                                                          origin) != settings_.allowedOrigins.end();
        if (allowed) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
        }
        if (req.method == "OPTIONS") {
            if (allowed) {
                res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                res.set_header("Access-Control-Allow-Headers", "Content-Type");
                res.set_header("Access-Control-Max-Age", "600");
                res.status = 204;
            } else {
                Refuse(res, 403, "this origin may not call the board");
            }
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A handler that throws (the database cannot answer) is the server's failure.
    h.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
            std::string why = "the server failed";
            try {
                std::rethrow_exception(failure);
            } catch (const StoreUnavailable& e) {
                why = e.what();
            } catch (...) {
            }
            res.headers.erase("Retry-After");
            Unavailable(res, why);
        });
    h.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413)
            Refuse(res, 413,
                   "the body is larger than " + std::to_string(settings_.maxBody) + " bytes");
        else if (res.status == 404)
            Refuse(res, 404, "no such resource");
        else
            Refuse(res, res.status, "the request cannot be served");
    });

    // A few tokens for the install whose key the body names: each the permission for one
    // ranked run, with the seed that run plays.
    h.Post("/v1/tokens", [this](const httplib::Request& req, httplib::Response& res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("install") || !body["install"].is_string() ||
            !IsInstallKey(body["install"].get<std::string>()))
            return Refuse(res, 400, "\"install\" must be the install's key (32 to 64 of 0-9 a-f)");
        if (const int wait = admission_.TakeTokens(Prefix(req), kTokensPerRequest)) {
            res.set_header("Retry-After", std::to_string(wait));
            return Refuse(res, 429, "too many tokens asked for from this network; try later");
        }
        const std::string install = InstallHash(body["install"].get<std::string>());
        const int64_t now = NowSeconds();
        json tokens = json::array();
        for (int i = 0; i < kTokensPerRequest; ++i) {
            const std::string r = RandomHex(4);
            if (r.empty()) return Refuse(res, 503, "the server cannot make tokens now");
            const auto seed = static_cast<uint32_t>(std::stoul(r, nullptr, 16));
            tokens.push_back({{"token", signer_.Issue(install, seed, now)}, {"seed", seed}});
        }
        Reply(
            res, 201,
            {{"tokens", tokens}, {"life", kTokenLifeSeconds}, {"send_within", kSendWithinSeconds}});
    });

    h.Post(R"(/v1/boards/([^/]+)/runs)", [this, known](const httplib::Request& req,
                                                       httplib::Response& res) {
        const std::string board = req.matches[1];
        if (!IsBoardId(board) || !known(board)) return Refuse(res, 404, "no such board");
        if (req.body.size() > settings_.maxBody)
            return Refuse(
                res, 413,
                "the body is larger than " + std::to_string(settings_.maxBody) + " bytes");
        if (!IsUtf8(req.body)) return Refuse(res, 400, "the body is not valid UTF-8");
        if (FindTooDeep(req.body, kMaxJsonDepth) != std::string::npos)
            return Refuse(
                res, 400,
                "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        const json run = json::parse(req.body, nullptr, false);
        if (run.is_discarded()) return Refuse(res, 400, "the body is not valid JSON");
        if (!run.is_object()) return Refuse(res, 400, "the body must be a JSON object");
        for (const char* field : {"player", "version", "replay"})
            if (!run.contains(field) || !run[field].is_string())
                return Refuse(res, 400, std::string("\"") + field + "\" must be a string");
        const std::string player = run["player"];
        if (std::string why = NameProblem(player); !why.empty()) return Refuse(res, 400, why);
        const std::string version = run["version"];
        if (version != settings_.version)
            return Refuse(res, 409,
                          "update the game: this board checks runs of version \"" +
                              settings_.version + "\", not \"" + version.substr(0, 40) + "\"");
        int64_t seed = 0, world = 0, worldScore = 0, best = 0, score = 0;
        for (std::string why : {IntField(run, "seed", 0, 0xFFFFFFFFll, true, seed),
                                IntField(run, "world", 0, 3, true, world),
                                IntField(run, "worldscore", 0, 1000000, false, worldScore),
                                IntField(run, "best", 0, 1000000000, false, best),
                                IntField(run, "score", 0, 1000000000, true, score)})
            if (!why.empty()) return Refuse(res, 400, why);
        if (run.contains("again") && !run["again"].is_boolean())
            return Refuse(res, 400, "\"again\" must be true or false");
        // The client's id for the run, so that a run sent again is answered, not stored twice.
        if (!run.contains("run_id") || !run["run_id"].is_string() ||
            !IsRunKey(run["run_id"].get<std::string>()))
            return Refuse(res, 400, "\"run_id\" must be 8 to 64 of A-Z a-z 0-9 - _");
        const std::string key = run["run_id"];
        // Only a run started under a token of this board, sent by the install it was given to,
        // is ranked: a replay taken from another player cannot be sent as one's own.
        if (!run.contains("token") || !run["token"].is_string())
            return Refuse(res, 403,
                          "the run is not ranked: it was not started under a token of this board");
        if (!run.contains("install") || !run["install"].is_string() ||
            !IsInstallKey(run["install"].get<std::string>()))
            return Refuse(res, 400, "\"install\" must be the install's key (32 to 64 of 0-9 a-f)");
        std::string why;
        const auto claims = signer_.Verify(run["token"].get<std::string>(), NowSeconds(), &why);
        if (!claims) return Refuse(res, 403, "the run is not ranked: " + why);
        const std::string install = InstallHash(run["install"].get<std::string>());
        if (claims->installHash != install)
            return Refuse(res, 403,
                          "the run is not ranked: its token was given to another install");
        if (claims->seed != static_cast<uint32_t>(seed))
            return Refuse(res, 403, "the run is not ranked: it does not play its token's seed");
        // A token used already: the same run (install, run id, player and score) sent again
        // after a lost answer is answered as it was; any other run under it is refused.
        const auto knownRun = [&]() -> bool {
            const auto used = store_.TokenUse(board, claims->nonce);
            if (!used) return false;
            if (used->install != install || used->key != key || used->player != player ||
                used->score != score) {
                Refuse(res, 409, "the run's token was used by another run");
                return true;
            }
            json answer = Standing(store_.Standing(board, used->player), score);
            answer["known"] = true;
            Reply(res, 200, answer);
            return true;
        };
        if (knownRun()) return;
        std::string error;
        const auto parsed = ParseReplay(run["replay"].get<std::string>(), &error);
        if (!parsed) return Refuse(res, 422, "the run was not accepted: bad replay: " + error);
        const std::string replay = CanonicalReplay(*parsed, static_cast<uint32_t>(seed));
        const std::string fingerprint = ReplayFingerprint(replay);
        if (store_.HasFingerprint(board, fingerprint))
            return Refuse(res, 409, "this replay is on the board already");
        // Charged before the check by the frames it claims, settled by those it replayed.
        const std::string prefix = Prefix(req);
        const double cost = CheckCost(parsed->endFrame);
        if (const int wait = admission_.TakeChecks(prefix, cost)) {
            res.set_header("Retry-After", std::to_string(wait));
            return Refuse(res, 429,
                          "too much checking asked for from this network: try again in " +
                              std::to_string(wait) + " s");
        }
        RunStart start{static_cast<uint32_t>(seed), static_cast<int>(world),
                       static_cast<int>(worldScore), static_cast<int>(best),
                       run.value("again", false)};
        auto pending = verifier_.Submit(start, replay);
        if (!pending.valid()) {
            admission_.SettleChecks(prefix, cost, 0);  // not checked: not charged
            res.set_header("Retry-After", "5");
            return Refuse(res, 503, "busy, retry later");
        }
        const RunCheck check = pending.get();
        admission_.SettleChecks(prefix, cost, check.serverFault ? 0 : CheckCost(check.frames));
        if (check.serverFault) return Unavailable(res, check.error + "; send it again later");
        if (!check.ok) return Refuse(res, 422, "the run was not accepted: " + check.error);
        if (!check.over)
            return Refuse(res, 422,
                          "the run was not accepted: its replay does not end in a game over");
        // The computed score is not told: a refusal must not let a client search for a score.
        if (check.score != score)
            return Refuse(res, 422,
                          "the run was not accepted: its replay does not make the score it claims");
        AcceptedRun accepted;
        accepted.board = board;
        accepted.player = player;
        accepted.version = version;
        // A player's address is not kept with the run: only the admission budgets hold their
        // network's prefix, until its bucket is full again.
        accepted.address = "";
        accepted.replay = replay;
        accepted.key = key;
        accepted.token = claims->nonce;
        accepted.install = install;
        accepted.fingerprint = fingerprint;
        accepted.seed = start.seed;
        accepted.world = start.world;
        accepted.score = score;
        accepted.frames = check.frames;
        const StoreResult stored = store_.Add(accepted);
        switch (stored.outcome) {
            case StoreResult::Outcome::Stored: {
                json answer = Standing(stored, score);
                answer["frames"] = check.frames;
                return Reply(res, 201, answer);
            }
            case StoreResult::Outcome::TokenUsed:  // the same run sent twice at once
                if (knownRun()) return;
                return Refuse(res, 409, "the run's token was used by another run");
            case StoreResult::Outcome::SameReplay:
                return Refuse(res, 409, "this replay is on the board already");
            case StoreResult::Outcome::Failed:
                break;
        }
        Unavailable(res, "the run could not be stored; send it again later");
    });

    h.Get(R"(/v1/boards/([^/]+))",
          [this, known](const httplib::Request& req, httplib::Response& res) {
              const std::string board = req.matches[1];
              if (!IsBoardId(board) || !known(board)) return Refuse(res, 404, "no such board");
              int limit = 10;
              if (!IntParam(req, res, "limit", 1, 100, limit)) return;
              Reply(res, 200, {{"board", board}, {"entries", Entries(store_.Top(board, limit))}});
          });

    h.Get(R"(/v1/boards/([^/]+)/around/([^/]+))", [this, known](const httplib::Request& req,
                                                                httplib::Response& res) {
        const std::string board = req.matches[1];
        if (!IsBoardId(board) || !known(board)) return Refuse(res, 404, "no such board");
        const std::string player = req.matches[2];
        if (std::string why = NameProblem(player); !why.empty()) return Refuse(res, 400, why);
        int radius = 5;
        if (!IntParam(req, res, "radius", 0, 50, radius)) return;
        const auto entries = store_.Around(board, player, radius);
        if (entries.empty()) return Refuse(res, 404, "the player has no run on this board");
        Reply(res, 200, {{"board", board}, {"player", player}, {"entries", Entries(entries)}});
    });
}

}  // namespace hop::server
