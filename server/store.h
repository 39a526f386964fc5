#pragma once
// Where the boards live: every accepted run, and each player's best per board. One schema for
// both back ends, migrated by version (schema.h); every query a prepared statement with bound
// values. Ranks order by score, higher first, then by the earlier run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hop::server {

struct AcceptedRun {
    std::string board, player, version, address, replay;
    std::string key;  // the client's id for the run ("" if it gave none)
    uint32_t seed = 0;
    int world = 0;
    int64_t score = 0;
    int64_t frames = 0;
};

struct BoardEntry {
    int64_t rank = 0;
    std::string player;
    int64_t score = 0;
};

struct StoreResult {
    int64_t rank = 0;      // the player's rank on the board after the run
    int64_t best = 0;      // the player's best score there
    bool known = false;    // the run was stored before (same key): nothing was added
    int64_t runScore = 0;  // when known: the score of the run stored under the key
};

// Thrown by a read when the database cannot answer (down, unreachable, failing): the caller
// must not take it for an empty board.
struct StoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Store {
  public:
    virtual ~Store() = default;
    // Known, Top and Around throw StoreUnavailable when the database fails.
    // Stores the run and raises the player's best when the run beats it (rank 0 when it cannot
    // be stored). A run whose key is stored already adds nothing and answers the player's
    // standing with `known` set.
    virtual StoreResult Add(const AcceptedRun& run) = 0;
    // The standing of the player who sent the run with this key (`known` set); nullopt when
    // no run has it.
    virtual std::optional<StoreResult> Known(const std::string& board, const std::string& key) = 0;
    virtual std::vector<BoardEntry> Top(const std::string& board, int limit) = 0;
    // The player's entry and up to `radius` entries on each side; empty when the player has none.
    virtual std::vector<BoardEntry> Around(const std::string& board, const std::string& player,
                                           int radius) = 0;
    // Runs stored on all boards.
    virtual int64_t RunCount() = 0;
    // "" when the tables agree (each player's best is their best stored run) and the database
    // itself is sound; else what is wrong.
    virtual std::string Check() = 0;
    // The schema version the database is at.
    virtual int SchemaVersion() = 0;
};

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
