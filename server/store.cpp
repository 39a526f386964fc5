#include "server/store.h"

#include <filesystem>

namespace hop::server {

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
    if (ec) {
        if (error) *error = "cannot create the data directory " + dataDir + ": " + ec.message();
        return nullptr;
    }
    return OpenSqliteStore((std::filesystem::path(dataDir) / "board.sqlite").string(), error);
}

}  // namespace hop::server
