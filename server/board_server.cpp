/*
 * Serves the ranked boards over HTTP: it gives out signed run tokens, stores a run only after
 * replaying it, and reads standings back. The constructor builds the front and registers the
 * routes, after which Bind and then Listen can be called. A submission passes through PostRun,
 * ReadRun, AnswerUsedToken and CheckAndStore; each may write the answer and end the request, while
 * RunRequest carries what has been gathered so far. Request threads share the store, the verifier
 * and the admission budgets, so what an early check found can be out of date when the store
 * decides in Add.
 */
#include "server/board_server.h"

#include <httplib.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "hop/platform/data/json_text.h"
#include "hop/platform/services/board_signature.h"
#include "server/address_prefix.h"
#include "server/canonical_replay.h"
#include "server/json_depth.h"
#include "server/moderation.h"
#include "server/names.h"
#include "server/signed_delete.h"

namespace hop::server {
namespace {

using json = nlohmann::json;

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// The body it writes is also what keeps the reason: the error handler in Routes() leaves an answer
// alone when its body is not empty.
void Refuse(httplib::Response& res, int status, const std::string& why) {
    Reply(res, status, {{"error", why}});
}

// The server's own failure: never the client's fault, so never a 4xx; the client tries later.
void Unavailable(httplib::Response& res, const std::string& why) {
    res.set_header("Retry-After", "5");
    Refuse(res, 503, why);
}

json Entries(const std::vector<BoardEntry>& entries) {
    // Made an array explicitly, so that no entries give [] and not null.
    json out = json::array();
    for (const auto& e : entries)
        out.push_back({{"rank", e.rank}, {"player", e.player}, {"score", e.score}, {"run", e.run}});
    return out;
}

// An optional integer query parameter within [lo, hi]; false (and a refusal) when it is bad.
bool IntParam(const httplib::Request& req, httplib::Response& res, const char* name, int lo, int hi,
              int& value) {
    // An absent parameter is a success that leaves the caller's default in `value`.
    if (!req.has_param(name)) return true;
    const std::string text = req.get_param_value(name);
    std::size_t used = 0;
    int v = 0;
    try {
        // stoi throws when there is no number or it does not fit an int, and otherwise stops at
        // the first character it cannot use. For "10x" it returns 10 with `used` 2 of 3
        // characters, so the size test below refuses it.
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
    // An optional field left out is good and leaves `out` as it was, which for a new RunRequest is
    // 0.
    if (!run.contains(name)) return required ? std::string("\"") + name + "\" is missing" : "";
    const json& v = run[name];
    // 3.0 is refused, as the library parses it as a floating number. An integer too large for
    // int64_t turns negative in get(), so with `lo` at 0 or above it is still refused:
    // 18446744073709551615 becomes -1.
    if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
        return std::string("\"") + name + "\" must be a whole number from " + std::to_string(lo) +
               " to " + std::to_string(hi);
    out = v.get<int64_t>();
    return "";
}

// Wall clock time, not a steady clock: a token is issued at one request and verified at a later
// one, perhaps after a restart, and both must count from the same origin.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What the request's address is counted by.
std::string Prefix(const httplib::Request& req) {
    // Without the fallback, all addresses that give no prefix would draw on one shared budget
    // under the empty key.
    const std::string prefix = AddressPrefix(req.remote_addr);
    return prefix.empty() ? req.remote_addr : prefix;
}

// A run's standing as the answer says it.
json Standing(const StoreResult& s, int64_t score) {
    // `rank` and `best` come from the store, `score` from the run at hand, so `score` can be below
    // `best`.
    return {{"rank", s.rank}, {"best", s.best}, {"score", score}};
}

}  // namespace

// `settings_` must stay declared before `signer_` and `admission_` in the class: members are
// initialised in that order, and both read `settings_` since the parameter has been moved from.
// The store and the verifier are held by reference and must outlive the server.
BoardServer::BoardServer(BoardSettings settings, Store& store, Verifier& verifier)
    : settings_(std::move(settings)),
      signer_(settings_.signingKey),
      store_(store),
      verifier_(verifier),
      admission_(store, settings_.budget) {
    int threads = settings_.requestThreads;
    // hardware_concurrency() may return 0 when it is unknown; the floor of 8 covers that. One core
    // gives 8 threads, four cores give 16.
    if (threads <= 0)
        threads = std::max(8, 4 * static_cast<int>(std::thread::hardware_concurrency()));
    // A copy, whose body size and thread count are then overwritten: values for these two set in
    // `settings_.front` have no effect.
    FrontLimits limits = settings_.front;
    limits.maxBody = settings_.maxBody;
    limits.threads = threads;
    // Each check holds four pipe ends while it runs; the database a few more.
    limits.reserveDescriptors = 32 + 4 * verifier_.workers();
    // Must come before the two calls below, which register their handlers on it.
    http_ = std::make_unique<HttpFront>(limits);
    Routes();
    HealthRoutes();
}

BoardServer::~BoardServer() = default;

int BoardServer::Bind(const std::string& host, int port) { return http_->Bind(host, port); }

void BoardServer::Listen() { http_->Listen(); }
void BoardServer::Stop() { http_->Stop(); }

bool BoardServer::KnownBoard(const std::string& id) const {
    // An id must both have the form of a board id and be configured, compared exactly; a
    // configured id of a bad form is never served.
    return IsBoardId(id) && std::find(settings_.boards.begin(), settings_.boards.end(), id) !=
                                settings_.boards.end();
}

void BoardServer::Routes() {
    auto& h = http_->routes();
    using Handled = httplib::Server::HandlerResponse;
    // Runs before a route is chosen, so the CORS headers it sets are on the response whatever
    // handler follows, refusals included. Handled ends the request here.
    h.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return Preflight(req, res) ? Handled::Handled : Handled::Unhandled;
    });
    // A handler that throws (the database cannot answer) is the server's failure.
    h.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
            std::string why = "the server failed";
            try {
                std::rethrow_exception(failure);
            } catch (const StoreUnavailable& e) {
                // Only the store's own message reaches the client; any other exception is answered
                // with the general text.
                why = e.what();
            } catch (...) {
            }
            // set_header adds a header and does not replace one, so a Retry-After set before the
            // throw would go out beside the one Unavailable sets.
            res.headers.erase("Retry-After");
            Unavailable(res, why);
        });
    h.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
        // A body means that a handler has already given its reason. What remains are errors raised
        // by the library itself, such as a path without a route.
        if (!res.body.empty()) return;
        if (res.status == 413)
            Refuse(res, 413,
                   "the body is larger than " + std::to_string(settings_.maxBody) + " bytes");
        else if (res.status == 404)
            Refuse(res, 404, "no such resource");
        else
            Refuse(res, res.status, "the request cannot be served");
    });
    const auto route =
        [this](void (BoardServer::*handler)(const httplib::Request&, httplib::Response&)) {
            // The inner lambda copies `this` and the member pointer, because it is called long
            // after `route` has gone out of scope.
            return [this, handler](const httplib::Request& req, httplib::Response& res) {
                (this->*handler)(req, res);
            };
        };
    h.Post("/v1/tokens", route(&BoardServer::PostTokens));
    // The pattern must match the whole path and a group cannot cross a slash, so this route does
    // not take ".../runs/delete". The groups reach the handlers as matches[1] and matches[2].
    h.Post(R"(/v1/boards/([^/]+)/runs)", route(&BoardServer::PostRun));
    h.Post(R"(/v1/boards/([^/]+)/runs/delete)", route(&BoardServer::DeleteRuns));
    h.Get(R"(/v1/boards/([^/]+))", route(&BoardServer::GetTop));
    h.Get(R"(/v1/boards/([^/]+)/around/([^/]+))", route(&BoardServer::GetAround));
    // The run id is held to digits here, so WatchRun can convert it after testing only its length.
    h.Get(R"(/v1/boards/([^/]+)/runs/([0-9]+)/replay)", route(&BoardServer::WatchRun));
}

bool BoardServer::Preflight(const httplib::Request& req, httplib::Response& res) const {
    const std::string origin = req.get_header_value("Origin");
    // A request without an Origin header, as from a program that is not a browser, is not
    // "allowed" but is still served below; it just gets no CORS headers.
    const bool allowed = !origin.empty() &&
                         std::find(settings_.allowedOrigins.begin(), settings_.allowedOrigins.end(),
                                   origin) != settings_.allowedOrigins.end();
    if (allowed) {
        res.set_header("Access-Control-Allow-Origin", origin);
        // The answer names one origin, so a shared cache must keep a copy for each and not hand
        // one origin's answer to another.
        res.set_header("Vary", "Origin");
    }
    if (req.method != "OPTIONS") return false;
    if (allowed) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        // A page that posts JSON with its content type needs this header allowed, or the browser
        // does not send the request.
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
        res.status = 204;
    } else {
        Refuse(res, 403, "this origin may not call the board");
    }
    return true;
}

// A few tokens for the install whose key the body names: each the permission for one ranked run,
// with the seed that run plays.
void BoardServer::PostTokens(const httplib::Request& req, httplib::Response& res) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object, so the test
    // below covers it too.
    const json body = json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("install") || !body["install"].is_string() ||
        !IsInstallKey(body["install"].get<std::string>()))
        return Refuse(res, 400, "\"install\" must be the install's key (32 to 64 of 0-9 a-f)");
    // TakeTokens gives 0 when the budget allows the request, else the seconds to wait. It comes
    // before the ban lookup, so requests from banned installs are counted as well.
    if (const int wait = admission_.TakeTokens(Prefix(req), kTokensPerRequest)) {
        res.set_header("Retry-After", std::to_string(wait));
        return Refuse(res, 429, "too many tokens asked for from this network; try later");
    }
    const std::string install = InstallHash(body["install"].get<std::string>());
    // No player name is known at this point, so the empty name is passed; PostRun asks again with
    // the name.
    if (std::string why = SubmissionBan(store_, "", install, req.remote_addr); !why.empty())
        return Refuse(res, 403, why);
    const int64_t now = NowSeconds();
    json tokens = json::array();
    for (int i = 0; i < kTokensPerRequest; ++i) {
        const std::string r = RandomHex(4);
        if (r.empty()) return Refuse(res, 503, "the server cannot make tokens now");
        // The random hex text is read in base 16: "0000002a" is seed 42.
        const auto seed = static_cast<uint32_t>(std::stoul(r, nullptr, 16));
        // The seed is bound into the token and also told in plain, as the client needs it to play;
        // ReadRun later compares the two.
        tokens.push_back({{"token", signer_.Issue(install, seed, now)}, {"seed", seed}});
    }
    Reply(res, 201,
          {{"tokens", tokens}, {"life", kTokenLifeSeconds}, {"send_within", kSendWithinSeconds}});
}

// A run as its request gives it, checked but for its replay.
struct RunRequest {
    std::string board, player, version, key, install;
    std::string installKey;  // as sent: only what is derived from it is kept
    // Kept in 64 bits, the type IntField checks, and narrowed only after the range is known. The
    // zeros stand for "worldscore" and "best" when the request leaves them out.
    int64_t seed = 0, world = 0, worldScore = 0, best = 0, score = 0;
    bool again = false;
    TokenClaims claims;
    std::string replayText;  // as sent
    Replay replay;           // as parsed, once the token is known to be unused
};

// The checks go from cheap to costly: text tests on the body, then its fields and token, then the
// store, and last the replay itself.
void BoardServer::PostRun(const httplib::Request& req, httplib::Response& res) {
    RunRequest run;
    run.board = req.matches[1];
    if (!KnownBoard(run.board)) return Refuse(res, 404, "no such board");
    if (req.body.size() > settings_.maxBody)
        return Refuse(res, 413,
                      "the body is larger than " + std::to_string(settings_.maxBody) + " bytes");
    if (!IsUtf8(req.body)) return Refuse(res, 400, "the body is not valid UTF-8");
    // Works on the raw text, so it must stay ahead of ReadRun, which parses it.
    if (FindTooDeep(req.body, kMaxJsonDepth) != std::string::npos)
        return Refuse(res, 400,
                      "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (!ReadRun(req, res, run)) return;
    // Needs the player name and the install hash, so it can only follow ReadRun.
    if (std::string why = SubmissionBan(store_, run.player, run.install, req.remote_addr);
        !why.empty())
        return Refuse(res, 403, why);
    // A token used already: the same run sent again after a lost answer is answered as it was.
    if (AnswerUsedToken(run, res)) return;
    std::string error;
    auto parsed = ParseReplay(run.replayText, &error);
    if (!parsed) return Refuse(res, 422, "the run was not accepted: bad replay: " + error);
    run.replay = std::move(*parsed);
    CheckAndStore(req, res, run);
}

bool BoardServer::ReadRun(const httplib::Request& req, httplib::Response& res,
                          RunRequest& out) const {
    const json run = json::parse(req.body, nullptr, false);
    const auto refuse = [&](int status, const std::string& why) {
        Refuse(res, status, why);
        return false;
    };
    if (run.is_discarded()) return refuse(400, "the body is not valid JSON");
    if (!run.is_object()) return refuse(400, "the body must be a JSON object");
    // The types are tested before the values are read: converting a wrong type throws, and the
    // exception handler would then answer 503 as if the server had failed.
    for (const char* field : {"player", "version", "replay"})
        if (!run.contains(field) || !run[field].is_string())
            return refuse(400, std::string("\"") + field + "\" must be a string");
    out.player = run["player"];
    if (std::string why = NameProblem(out.player); !why.empty()) return refuse(400, why);
    out.version = run["version"];
    if (out.version != settings_.version)
        return refuse(409, "update the game: this board checks runs of version \"" +
                               settings_.version + "\", not \"" + out.version.substr(0, 40) + "\"");
    // All five calls run, in the order written, before the loop starts; the first reason found is
    // the one told. A seed of 4294967296 is one above 0xFFFFFFFF and is refused.
    for (std::string why : {IntField(run, "seed", 0, 0xFFFFFFFFll, true, out.seed),
                            IntField(run, "world", 0, 3, true, out.world),
                            IntField(run, "worldscore", 0, 1000000, false, out.worldScore),
                            IntField(run, "best", 0, 1000000000, false, out.best),
                            IntField(run, "score", 0, 1000000000, true, out.score)})
        if (!why.empty()) return refuse(400, why);
    if (run.contains("again") && !run["again"].is_boolean())
        return refuse(400, "\"again\" must be true or false");
    out.again = run.value("again", false);
    // The client's id for the run, so that a run sent again is answered, not stored twice.
    if (!run.contains("run_id") || !run["run_id"].is_string() ||
        !IsRunKey(run["run_id"].get<std::string>()))
        return refuse(400, "\"run_id\" must be 8 to 64 of A-Z a-z 0-9 - _");
    out.key = run["run_id"];
    // Only a run started under a token of this board, sent by the install it was given to, is
    // ranked: a replay taken from another player cannot be sent as one's own.
    if (!run.contains("token") || !run["token"].is_string())
        return refuse(403, "the run is not ranked: it was not started under a token of this board");
    if (!run.contains("install") || !run["install"].is_string() ||
        !IsInstallKey(run["install"].get<std::string>()))
        return refuse(400, "\"install\" must be the install's key (32 to 64 of 0-9 a-f)");
    std::string why;
    // The token is checked against the present time; on failure `why` holds the reason that goes
    // into the refusal.
    const auto claims = signer_.Verify(run["token"].get<std::string>(), NowSeconds(), &why);
    if (!claims) return refuse(403, "the run is not ranked: " + why);
    out.claims = *claims;
    out.installKey = run["install"];
    out.install = InstallHash(out.installKey);
    // The token carries the hash of the install key, so the hash of the key sent is compared and
    // not the key itself.
    if (claims->installHash != out.install)
        return refuse(403, "the run is not ranked: its token was given to another install");
    // The cast loses nothing, as IntField has held the seed to 32 bits.
    if (claims->seed != static_cast<uint32_t>(out.seed))
        return refuse(403, "the run is not ranked: it does not play its token's seed");
    out.replayText = run["replay"];
    return true;
}

// A token used already: the same run (install, run id, player and score) sent again after a lost
// answer is answered as it was; any other run under it is refused.
bool BoardServer::AnswerUsedToken(const RunRequest& run, httplib::Response& res) {
    // Reached from two places: before the replay is parsed, and from CheckAndStore when another
    // request used the token while this one was being checked.
    const auto used = store_.TokenUse(run.board, run.claims.nonce);
    if (!used) return false;
    // All four must agree. A run sent with score 900 and then again under the same token with 950
    // gets 409.
    if (used->install != run.install || used->key != run.key || used->player != run.player ||
        used->score != run.score) {
        Refuse(res, 409, "the run's token was used by another run");
        return true;
    }
    // The standing is read now, so the rank can differ from the first answer if other runs came in
    // between. "known" and the 200 in place of 201 tell the client that nothing new was stored.
    json answer = Standing(store_.Standing(run.board, used->player), run.score);
    answer["known"] = true;
    Reply(res, 200, answer);
    return true;
}

void BoardServer::CheckAndStore(const httplib::Request& req, httplib::Response& res,
                                const RunRequest& run) {
    const auto seed = static_cast<uint32_t>(run.seed);
    // The fingerprint is taken from the canonical form, so two replay texts that reduce to the
    // same canonical text count as one replay.
    const std::string replay = CanonicalReplay(run.replay, seed);
    const std::string fingerprint = ReplayFingerprint(replay);
    // Spares the cost of a check. Two equal replays sent at once can both pass here; the
    // SameReplay outcome of Add is what then stops the second.
    if (store_.HasFingerprint(run.board, fingerprint))
        return Refuse(res, 409, "this replay is on the board already");
    // Charged before the check by the frames it claims, settled by those it replayed.
    const std::string prefix = Prefix(req);
    // A run that claims 6000 frames but replays 4000 is charged CheckCost(6000) here and settled
    // at CheckCost(4000) below.
    const double cost = CheckCost(run.replay.endFrame);
    if (const int wait = admission_.TakeChecks(prefix, cost)) {
        res.set_header("Retry-After", std::to_string(wait));
        return Refuse(res, 429,
                      "too much checking asked for from this network: try again in " +
                          std::to_string(wait) + " s");
    }
    // The casts to int cannot overflow: ReadRun bounds the world by 3, the world score by 1000000
    // and the best by 1000000000.
    RunStart start{seed, static_cast<int>(run.world), static_cast<int>(run.worldScore),
                   static_cast<int>(run.best), run.again};
    auto pending = verifier_.Submit(start, replay);
    // An invalid future means that the pool did not take the run; calling get() on it would be
    // undefined.
    if (!pending.valid()) {
        admission_.SettleChecks(prefix, cost, 0);  // not checked: not charged
        res.set_header("Retry-After", "5");
        return Refuse(res, 503, "busy, retry later");
    }
    // Blocks this request thread until the check ends, so runs being checked also use up the
    // threads that serve other requests.
    const RunCheck check = pending.get();
    // Every path after a successful TakeChecks must settle once with the same `cost`. A fault of
    // the server settles at 0, so the player's network does not pay for it.
    admission_.SettleChecks(prefix, cost, check.serverFault ? 0 : CheckCost(check.frames));
    // Tested first, because after a fault the other results say nothing about the run: the client
    // is told to send it again, not that it was refused.
    if (check.serverFault) return Unavailable(res, check.error + "; send it again later");
    if (!check.ok) return Refuse(res, 422, "the run was not accepted: " + check.error);
    if (!check.over)
        return Refuse(res, 422, "the run was not accepted: its replay does not end in a game over");
    // The computed score is not told: a refusal must not let a client search for a score.
    if (check.score != run.score)
        return Refuse(res, 422,
                      "the run was not accepted: its replay does not make the score it claims");
    AcceptedRun accepted;
    accepted.board = run.board;
    accepted.player = run.player;
    accepted.version = run.version;
    // A player's address is not kept with the run: only the admission budgets hold their
    // network's prefix, until its bucket is full again.
    accepted.address = "";
    // The canonical text is stored, the same that was checked and fingerprinted, not the text as
    // sent.
    accepted.replay = replay;
    accepted.key = run.key;
    // The nonce is what TokenUse looks up when the run is sent again.
    accepted.token = run.claims.nonce;
    accepted.install = run.install;
    accepted.deleteKey = board::DeleteKey(run.installKey);
    accepted.fingerprint = fingerprint;
    accepted.seed = start.seed;
    accepted.world = start.world;
    accepted.worldScore = start.worldScore;
    accepted.best = start.best;
    accepted.again = start.again;
    accepted.score = run.score;
    accepted.frames = check.frames;
    // The store has the last word: the token and fingerprint lookups above were made before the
    // check, and other requests may have stored runs since.
    const StoreResult stored = store_.Add(accepted);
    switch (stored.outcome) {
        case StoreResult::Outcome::Stored: {
            json answer = Standing(stored, run.score);
            answer["frames"] = check.frames;
            return Reply(res, 201, answer);
        }
        case StoreResult::Outcome::TokenUsed:  // the same run sent twice at once
            if (AnswerUsedToken(run, res)) return;
            // Reached only when the store called the token used but the lookup then found no use
            // of it.
            return Refuse(res, 409, "the run's token was used by another run");
        case StoreResult::Outcome::SameReplay:
            return Refuse(res, 409, "this replay is on the board already");
        case StoreResult::Outcome::Failed:
            break;
    }
    Unavailable(res, "the run could not be stored; send it again later");
}

void BoardServer::DeleteRuns(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!KnownBoard(board)) return Refuse(res, 404, "no such board");
    // Each try costs a few queries: counted like a token request.
    if (const int wait = admission_.TakeTokens(Prefix(req), 1)) {
        res.set_header("Retry-After", std::to_string(wait));
        return Refuse(res, 429, "too many requests from this network; try later");
    }
    // The path as the client signs it, whatever a proxy in front made of it.
    const std::string path = "/v1/boards/" + board + "/runs/delete";
    // The body is passed on as received, unparsed; what is wrong with it comes back as the
    // outcome's status and error.
    const DeleteOutcome d = DeleteSignedRuns(store_, path, board, req.body, NowSeconds());
    if (d.status != 200) return Refuse(res, d.status, d.error);
    Reply(res, 200, {{"board", board}, {"deleted", d.deleted}});
}

void BoardServer::GetTop(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!KnownBoard(board)) return Refuse(res, 404, "no such board");
    int limit = 10;
    // IntParam has already written the refusal when it returns false, so there is nothing to add
    // here.
    if (!IntParam(req, res, "limit", 1, 100, limit)) return;
    Reply(res, 200, {{"board", board}, {"entries", Entries(store_.Top(board, limit))}});
}

void BoardServer::GetAround(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!KnownBoard(board)) return Refuse(res, 404, "no such board");
    const std::string player = req.matches[2];
    // The name comes from the path, so it is held to the same rule as the names of submitted runs
    // before the store is asked.
    if (std::string why = NameProblem(player); !why.empty()) return Refuse(res, 400, why);
    int radius = 5;
    if (!IntParam(req, res, "radius", 0, 50, radius)) return;
    const auto entries = store_.Around(board, player, radius);
    // The player's own entry is part of the result even at radius 0, so an empty one means that
    // the player is not on the board.
    if (entries.empty()) return Refuse(res, 404, "the player has no run on this board");
    Reply(res, 200, {{"board", board}, {"player", player}, {"entries", Entries(entries)}});
}

}  // namespace hop::server
