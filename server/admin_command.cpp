#include "server/admin_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "server/database_url.h"
#include "server/moderation.h"
#include "server/store.h"

namespace hop::server {
namespace {

struct AdminOptions {
    std::string dataDir, database, databaseFile;
    int64_t runId = 0;
    std::string name, newName, prefix, board, player;
    int limit = 50;
    double k = kOutlierK;
};

// An SQLite board is used as the user who owns its file: a file of the root user beside it (its
// write-ahead log) would lock the server out.
bool BecomeFileOwner(const std::string& file, std::string* error) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) {
        *error = "no board at " + file + " (give the server's --data-dir)";
        return false;
    }
    if (geteuid() != 0 || st.st_uid == 0) return true;
    if (setgid(st.st_gid) != 0 || setuid(st.st_uid) != 0) {
        *error = "cannot become the owner of " + file;
        return false;
    }
    return true;
}

std::unique_ptr<Store> Open(AdminOptions& o, std::string* error) {
    if (!DatabaseUrl(o.databaseFile, o.database, error)) return nullptr;
    if (o.database.empty() || o.database == "sqlite") {
        if (o.dataDir.empty()) {
            *error = "give --data-dir (the server's) or --database";
            return nullptr;
        }
        if (!BecomeFileOwner((std::filesystem::path(o.dataDir) / "board.sqlite").string(), error))
            return nullptr;
    }
    return OpenStore(o.database, o.dataDir, error);
}

int Print(const ModerationResult& r) {
    std::fprintf(r.ok ? stdout : stderr, "%s%s\n",
                 r.ok ? "" : "hopball-server admin: ", r.text.c_str());
    return r.ok ? 0 : 1;
}

void PrintRun(const ModeratedRun& r) {
    std::printf("%8lld  %-24s %-28s %10lld  %6.1f min  %s%s\n", static_cast<long long>(r.id),
                r.board.c_str(), r.player.c_str(), static_cast<long long>(r.score),
                static_cast<double>(r.frames) / 3600.0, r.hidden ? "hidden" : "shown",
                r.deletable ? "" : ", no signed delete");
}

int Outliers(Store& store, double k) {
    const auto flagged = FindOutliers(store, k);
    if (flagged.empty()) std::printf("no run is flagged (k = %.1f)\n", k);
    for (const auto& o : flagged) {
        PrintRun(o.run);
        std::printf("          %s\n", o.reason.c_str());
    }
    return 0;
}

// Adds the subcommands; `run` is set to what the chosen one does.
void AddCommands(CLI::App& app, AdminOptions& o, std::function<int(Store&)>& run) {
    const auto command = [&](const char* name, const char* help, std::function<int(Store&)> fn) {
        CLI::App* sub = app.add_subcommand(name, help);
        sub->callback([&run, fn] { run = fn; });
        return sub;
    };
    command("hide", "Hide a run: it stays stored but leaves the board",
            [&o](Store& s) { return Print(Moderation(s).Hide(o.runId)); })
        ->add_option("RUN_ID", o.runId, "The run's id (see `runs`, `outliers`)")
        ->required();
    command("restore", "Show a hidden run again",
            [&o](Store& s) { return Print(Moderation(s).Restore(o.runId)); })
        ->add_option("RUN_ID", o.runId, "The run's id")
        ->required();
    CLI::App* rename =
        command("rename", "Give a player's runs, on every board, another name",
                [&o](Store& s) { return Print(Moderation(s).Rename(o.name, o.newName)); });
    rename->add_option("PLAYER", o.name, "The name now")->required();
    rename->add_option("NEW_NAME", o.newName, "The name to give (not in use)")->required();
    command("ban",
            "Ban a player: their entries leave every board, and runs under the name or from the "
            "installs that sent its runs are refused",
            [&o](Store& s) { return Print(Moderation(s).Ban(o.name)); })
        ->add_option("PLAYER", o.name, "The player's name")
        ->required();
    command("unban", "Lift a player's ban",
            [&o](Store& s) { return Print(Moderation(s).Unban(o.name)); })
        ->add_option("PLAYER", o.name, "The player's name")
        ->required();
    command("block", "Refuse runs and token requests from an address prefix",
            [&o](Store& s) { return Print(Moderation(s).Block(o.prefix)); })
        ->add_option("PREFIX", o.prefix, "ADDRESS/LENGTH, or an address: its /24 (IPv6 /56)")
        ->required();
    command("unblock", "Lift a prefix's block",
            [&o](Store& s) { return Print(Moderation(s).Unblock(o.prefix)); })
        ->add_option("PREFIX", o.prefix, "The prefix as it was blocked")
        ->required();
    CLI::App* runs =
        command("runs", "List the runs stored, best first, with their ids", [&o](Store& s) {
            for (const auto& r : Moderation(s).Runs(o.board, o.player, o.limit)) PrintRun(r);
            return 0;
        });
    runs->add_option("--board", o.board, "Only this board's runs");
    runs->add_option("--player", o.player, "Only this player's runs");
    runs->add_option("--limit", o.limit, "At most this many (default 50)")
        ->check(CLI::PositiveNumber);
    command("bans", "List the bans and blocks in force", [](Store& s) {
        for (const auto& line : Moderation(s).Bans()) std::printf("%s\n", line.c_str());
        return 0;
    });
    command("outliers",
            "List shown runs whose points per minute of game time are more than K spreads "
            "(1.4826 x the median absolute deviation, at least a tenth of the median) above their "
            "board's median; runs under 10 s and boards of fewer than 8 runs are left out",
            [&o](Store& s) { return Outliers(s, o.k); })
        ->add_option("--k", o.k, "Spreads above the median that flag a run (default 6)")
        ->check(CLI::PositiveNumber);
    app.require_subcommand(1);
}

}  // namespace

int AdminMain(int argc, char** argv) {
    AdminOptions o;
    std::function<int(Store&)> run;
    CLI::App app{"hopball-server admin: moderate the board; every command prints what it changed."};
    app.name("hopball-server admin");
    app.add_option("--data-dir", o.dataDir, "The server's data directory (its SQLite board)");
    app.add_option("--database", o.database,
                   "sqlite (default) or postgresql://user@host/dbname (a password in "
                   "HOPBALL_DATABASE_URL or --database-file, as for the server)");
    app.add_option("--database-file", o.databaseFile,
                   "A file (0600) whose first line is the database URL");
    AddCommands(app, o, run);
    CLI11_PARSE(app, argc, argv);
    umask(077);
    std::string error;
    auto store = Open(o, &error);
    if (!store) {
        std::fprintf(stderr, "hopball-server admin: cannot open the database: %s\n", error.c_str());
        return 1;
    }
    try {
        return run(*store);
    } catch (const StoreUnavailable& e) {
        std::fprintf(stderr, "hopball-server admin: the database failed: %s\n", e.what());
        return 1;
    }
}

}  // namespace hop::server
