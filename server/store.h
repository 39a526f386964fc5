#pragma once
// Where the boards live: each player's best runs per board (kKeptPerPlayer of them, with their
// canonical replays), each player's best score, and the tokens accepted runs used. One schema for
// both back ends, migrated by version (schema.h); every query a prepared statement with bound
// values. Ranks order by score, higher first, then by the earlier run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hop::server {

// Runs kept per player and board: their best ones.
inline constexpr int kKeptPerPlayer = 5;

struct AcceptedRun {
    std::string board, player, version, address;
    std::string replay;       // the canonical replay (not the bytes sent)
    std::string key;          // the client's id for the run
    std::string token;        // the nonce of the token it used ("" for none)
    std::string install;      // the hash of the install that sent it
    std::string fingerprint;  // of the run's start and canonical replay
    std::string deleteKey;    // what checks the install's signed delete (delete_request.h)
    uint32_t seed = 0;
    int world = 0;
    int worldScore = 0;  // the points the run started its world with
    int best = 0;        // the player's best as the run started
    bool again = false;  // started from "play again"
    int64_t score = 0;
    int64_t frames = 0;
};

// Who used a token: the install, its run id, the player and the score.
struct UsedToken {
    std::string install, key, player;
    int64_t score = 0;
};

struct BoardEntry {
    int64_t rank = 0;
    std::string player;
    int64_t score = 0;
    int64_t run = 0;  // the id of the run the entry shows (its replay can be watched)
};

// A stored run, as watching it needs it.
struct StoredRun {
    std::string player;
    int64_t score = 0;
    uint32_t seed = 0;
    int world = 0;
    // How the run started beyond its seed and world; false for runs stored before that was kept.
    bool startKnown = false;
    int worldScore = 0, best = 0;
    bool again = false;
    std::string replay;       // the canonical replay
    std::string fingerprint;  // its fingerprint
};

struct StoreResult {
    enum class Outcome {
        Stored,
        Failed,      // the database could not take it
        TokenUsed,   // another run used its token first: nothing was added
        SameReplay,  // a run with its fingerprint is on the board: nothing was added
    };
    Outcome outcome = Outcome::Failed;
    int64_t rank = 0;  // the player's rank on the board after the run (0: none)
    int64_t best = 0;  // the player's best score there
};

// Thrown by a read when the database cannot answer (down, unreachable, failing): the caller
// must not take it for an empty board.
struct StoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value bound to a query ($1, $2, ... in order): a whole number or a text.
using SqlValue = std::variant<int64_t, std::string>;
// A row of an answer, each column as text ("" for NULL).
using SqlRow = std::vector<std::string>;

// The statements of one transaction (Store::Transact). Each throws StoreUnavailable when the
// database refuses it.
class SqlTransaction {
  public:
    virtual ~SqlTransaction() = default;
    virtual std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& args) = 0;
    // The rows the statement changed.
    virtual int64_t Execute(std::string_view sql, const std::vector<SqlValue>& args) = 0;
};

class Store {
  public:
    virtual ~Store() = default;
    // TokenUse, KeyUse, HasFingerprint, Standing, Top, Around and FindRun throw StoreUnavailable
    // when the database fails. In one transaction: marks the run's token used, stores the run,
    // raises the player's best when the run beats it and drops the player's runs beyond their best
    // kKeptPerPlayer.
    virtual StoreResult Add(const AcceptedRun& run) = 0;
    // Who used the token with this nonce, or the run id, on the board; nullopt: nobody.
    virtual std::optional<UsedToken> TokenUse(const std::string& board,
                                              const std::string& token) = 0;
    virtual std::optional<UsedToken> KeyUse(const std::string& board, const std::string& key) = 0;
    // True when a run with this fingerprint is on the board.
    virtual bool HasFingerprint(const std::string& board, const std::string& fingerprint) = 0;
    // The player's rank and best (rank 0: no run on the board).
    virtual StoreResult Standing(const std::string& board, const std::string& player) = 0;
    virtual std::vector<BoardEntry> Top(const std::string& board, int limit) = 0;
    // The player's entry and up to `radius` entries on each side; empty when the player has none.
    virtual std::vector<BoardEntry> Around(const std::string& board, const std::string& player,
                                           int radius) = 0;
    // The run with this id on the board; nullopt when there is none.
    virtual std::optional<StoredRun> FindRun(const std::string& board, int64_t run) = 0;
    // Runs stored on all boards.
    virtual int64_t RunCount() = 0;
    // Runs accepted under a token on all boards (kept or not).
    virtual int64_t AcceptedCount() = 0;
    // The token buckets of admission (schema.h), shared by every server on the database: takes
    // `cost` from `bucket` when it holds that much (true), else takes nothing (false). A bucket
    // holds at most `capacity` and fills by `rate` a second. Throws StoreUnavailable.
    virtual bool TakeBudget(const std::string& bucket, double cost, double capacity, double rate,
                            int64_t nowMs) = 0;
    // Takes `extra` more from the bucket (a refund when negative).
    virtual void ChargeBudget(const std::string& bucket, double extra) = 0;
    // Forgets the buckets that are full again; how many are left.
    virtual int64_t ForgetFullBudgets(double capacity, double rate, int64_t nowMs) = 0;
    // "" when the tables agree (each player's best is their best stored run) and the database
    // itself is sound; else what is wrong.
    virtual std::string Check() = 0;
    // The schema version the database is at.
    virtual int SchemaVersion() = 0;
    // Runs `work` in one write transaction: committed when it returns true, rolled back when it
    // returns false or throws (the throw passes on). Throws StoreUnavailable when the database
    // cannot run it.
    virtual bool Transact(const std::function<bool(SqlTransaction&)>& work) = 0;
};

// The system clock in milliseconds since the epoch, as the tables keep times.
int64_t NowMs();

// The check both stores share: "" when `count` (the first column of a query) finds no best score
// that disagrees with the runs.
std::string CountsProblem(const std::function<int64_t(std::string_view)>& count);

// "" or "sqlite" opens (creating) `dataDir`/board.sqlite; "postgresql://..." a PostgreSQL
// database. Null, with `error` set, when it cannot be opened or migrated.
std::unique_ptr<Store> OpenStore(const std::string& database, const std::string& dataDir,
                                 std::string* error);
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string* error);
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, std::string* error);

}  // namespace hop::server
