/*
 * Picks and opens the back end for the boards, and holds the clock and the consistency check for
 * the stores. OpenStore goes by the start of the database string: a PostgreSQL URL is passed on
 * whole, while "sqlite" or nothing opens a file in dataDir. CountsProblem runs its queries through
 * the caller's function, so it depends on neither back end.
 */
#include "server/store.h"

#include <chrono>
#include <filesystem>

#include "server/schema.h"

namespace hop::server {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string CountsProblem(const std::function<int64_t(std::string_view)>& count) {
    const int64_t bad = count(schema::kBadBests), missing = count(schema::kPlayersWithoutBest);
    // A negative count means a query failed; it is tested first so that it cannot pass for "no
    // problems".
    if (bad < 0 || missing < 0) return "cannot count the rows";
    if (bad > 0) return std::to_string(bad) + " best scores are not their player's best run";
    if (missing > 0) return std::to_string(missing) + " players have runs but no best score";
    return "";
}

std::unique_ptr<Store> OpenStore(const std::string& database, const std::string& dataDir,
                                 std::string* error) {
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return OpenPostgresStore(database, error);
    if (!database.empty() && database != "sqlite") {
        if (error) *error = "unknown database \"" + database + "\" (sqlite or postgresql://...)";
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // A directory that already exists is not an error here, so `ec` is set only when there is none
    // to use.
    if (ec) {
        if (error) *error = "cannot create the data directory " + dataDir + ": " + ec.message();
        return nullptr;
    }
    return OpenSqliteStore((std::filesystem::path(dataDir) / "board.sqlite").string(), error);
}

}  // namespace hop::server
