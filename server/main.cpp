// hopball-server: the online board. Checks each submitted run by replaying it with the game's
// own engine and keeps the boards in SQLite (or PostgreSQL).
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "game/common_functions.h"
#include "server/admin_command.h"
#include "server/board_server.h"
#include "server/checker_process.h"
#include "server/database_url.h"
#include "server/server_user.h"
#include "server/store.h"
#include "server/tokens.h"
#include "server/verifier.h"

namespace {

struct ServeOptions {
    std::string host = "127.0.0.1", dataDir, database, databaseFile, keyFile, user;
    int port = 8080;
    hop::server::BoardSettings settings;
    hop::server::VerifierOptions verify;
};

// Where the server listens and keeps its files, and whom it runs as.
void AddPlaceOptions(CLI::App& app, ServeOptions& o) {
    app.add_option("--host", o.host, "Address to listen on (default 127.0.0.1)");
    app.add_option("--port", o.port, "Port to listen on (0: any free port, printed at start)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--data-dir", o.dataDir, "Directory of the server's files (the SQLite board)")
        ->required();
    app.add_option("--database", o.database,
                   "sqlite (default: DATA-DIR/board.sqlite) or postgresql://user@host/dbname "
                   "(no password here: any user sees the command line; give it in "
                   "HOPBALL_DATABASE_URL, --database-file or a passfile= the URL names)");
    app.add_option("--database-file", o.databaseFile,
                   "A file (0600, the server's own) whose first line is the database URL");
    app.add_option("--signing-key", o.keyFile,
                   "File of the key that signs run tokens, made (mode 0600) on first start "
                   "(default: DATA-DIR/signing.key; servers of one board share it)");
    app.add_option("--board", o.settings.boards,
                   "A board id to serve (repeatable; default: the game's HighScoresId)");
    app.add_option("--allow-origin", o.settings.allowedOrigins,
                   "A web origin whose pages may call the board (CORS; repeatable)");
    app.add_option("--user", o.user,
                   "Started as root: the user to run as (the server refuses to run as root)");
    app.add_option("--checker-user", o.verify.checkerUser,
                   "Started as root: the user the run checks run as (default nobody)");
}

// What the server takes on: checks, bodies, budgets and connections.
void AddLimitOptions(CLI::App& app, ServeOptions& o) {
    auto& s = o.settings;
    app.add_option("--workers", o.verify.workers,
                   "Runs checked at once (default: one per core the server may run on)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--queue", o.verify.queueCap,
                   "Runs waiting to be checked before new ones are refused as busy (default: 4 "
                   "per worker)");
    app.add_option("--max-body", s.maxBody, "Largest request body, in bytes")
        ->check(CLI::PositiveNumber);
    app.add_option("--max-frames", s.maxFrames, "Longest replay, in frames")
        ->check(CLI::PositiveNumber);
    app.add_option("--prefix-budget", s.budget.checkSeconds,
                   "Seconds of checking one address prefix (IPv4 /24, IPv6 /56) may have at once "
                   "(default 30)")
        ->check(CLI::PositiveNumber);
    app.add_option("--prefix-refill", s.budget.refill,
                   "Seconds of checking a prefix gets back each second (default 0.05)")
        ->check(CLI::PositiveNumber);
    app.add_option("--prefix-tokens", s.budget.tokens,
                   "Run tokens one prefix may take at once; it gets as many back an hour "
                   "(default 200)")
        ->check(CLI::PositiveNumber);
    app.add_option("--per-prefix-connections", s.front.perPrefix,
                   "Connections open at once from one network (IPv4 /24, IPv6 /56; default 32)")
        ->check(CLI::PositiveNumber);
    app.add_option("--max-connections", s.front.maxConnections,
                   "Connections open at once (default: what the descriptor limit allows)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--header-seconds", s.front.headerSeconds,
                   "Seconds a request's headers may take, whole (default 10)")
        ->check(CLI::PositiveNumber);
    app.add_option("--min-body-rate", s.front.minBodyRate,
                   "Bytes a second a request body must keep up after a 5 s grace (default 32768)")
        ->check(CLI::PositiveNumber);
    app.add_option("--check-memory", o.verify.addressSpaceMiB,
                   "Address space of one run check, in MiB (default 1024)")
        ->check(CLI::PositiveNumber);
}

// The user to become when started as root (null: stay who we are); false when the server may
// not run as it was started.
bool UserToRunAs(const std::string& user, const passwd** runAs) {
    *runAs = nullptr;
    if (geteuid() == 0) {
        *runAs = user.empty() ? nullptr : getpwnam(user.c_str());
        if (!*runAs || (*runAs)->pw_uid == 0) {
            std::fprintf(stderr,
                         "hopball-server: refusing to run as root: give --user NAME, an "
                         "unprivileged user to run as%s\n",
                         user.empty() ? "" : (" (no such user: " + user + ")").c_str());
            return false;
        }
    } else if (!user.empty()) {
        std::fprintf(stderr, "hopball-server: --user needs the server started as root\n");
        return false;
    }
    return true;
}

// Listens and serves until SIGINT or SIGTERM (blocked in `stops`).
int Serve(hop::server::BoardSettings& settings, hop::server::Store& store,
          hop::server::Verifier& verifier, const ServeOptions& o, const sigset_t& stops) {
    hop::server::BoardServer server(settings, store, verifier);
    const int bound = server.Bind(o.host, o.port);
    if (bound < 0) {
        std::fprintf(stderr, "hopball-server: cannot listen on %s:%d\n", o.host.c_str(), o.port);
        return 1;
    }
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stops, &sig);
        server.Stop();
    });
    const hop::server::CheckerReport checker = verifier.checkerHello();
    std::printf(
        "hopball-server: listening on http://%s:%d (%d checking workers, schema %d; checks "
        "sandboxed%s%s)\n",
        o.host.c_str(), bound, verifier.workers(), store.SchemaVersion(),
        checker.ownNetwork ? ", no network" : ", network namespace not permitted here",
        checker.droppedRoot ? (", as " + o.verify.checkerUser).c_str() : "");
    std::fflush(stdout);
    server.Listen();
    // Stopped some other way: wake the stopper.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::printf("hopball-server: stopped after %lld checks\n",
                static_cast<long long>(verifier.checksDone()));
    return 0;
}

// Starts the checkers, becomes the server's user, opens the database and the signing key, and
// serves.
int Start(ServeOptions& o, const char* argv0, const sigset_t& stops) {
    auto& settings = o.settings;
    const passwd* runAs = nullptr;
    if (!UserToRunAs(o.user, &runAs)) return 1;
    // Connections are capped to fit the descriptor limit: take all the system allows.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (settings.boards.empty() && hop::CommonFunctions::LoadSettings())
        settings.boards.push_back(hop::CommonFunctions::HighScoresId);
    if (settings.boards.empty() || settings.boards.front().empty()) {
        std::fprintf(stderr, "hopball-server: no board to serve (give --board)\n");
        return 1;
    }
    settings.version = HOP_GAME_VERSION;
    std::error_code ec;
    o.verify.executable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) o.verify.executable = argv0;
    o.verify.maxFrames = settings.maxFrames;
    // The checker parent starts first: as root it can still give the checks a network namespace
    // and an unprivileged user of their own.
    hop::server::Verifier verifier(o.verify);
    if (!verifier.Healthy()) {
        std::fprintf(stderr, "hopball-server: the run checker did not start\n");
        return 1;
    }
    std::string error;
    if (runAs && !hop::server::BecomeUser(*runAs, o.dataDir, &error)) {
        std::fprintf(stderr, "hopball-server: %s\n", error.c_str());
        return 1;
    }
    hop::server::KeepPrivate(o.dataDir);
    if (!hop::server::DatabaseUrl(o.databaseFile, o.database, &error)) {
        std::fprintf(stderr, "hopball-server: %s\n", error.c_str());
        return 1;
    }
    auto store = hop::server::OpenStore(o.database, o.dataDir, &error);
    if (!store) {
        std::fprintf(stderr, "hopball-server: cannot open the database: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::create_directories(o.dataDir, ec);
    if (o.keyFile.empty()) o.keyFile = (std::filesystem::path(o.dataDir) / "signing.key").string();
    settings.signingKey = hop::server::LoadOrCreateSigningKey(o.keyFile, &error);
    if (settings.signingKey.empty()) {
        std::fprintf(stderr, "hopball-server: %s\n", error.c_str());
        return 1;
    }
    return Serve(settings, *store, verifier, o, stops);
}

}  // namespace

int main(int argc, char** argv) {
    // One run checked on stdin and stdout, and the checker parent the server starts.
    if (argc == 2 && std::string(argv[1]) == "--check-run") return hop::server::CheckRunMain();
    if (argc >= 2 && std::string(argv[1]) == "--checker")
        return hop::server::CheckerMain(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "admin")
        return hop::server::AdminMain(argc - 1, argv + 1);
    // SIGINT and SIGTERM stop the server from a thread of its own that waits for them (a
    // signal handler may not stop the HTTP server). Blocked before any thread starts, so every
    // thread inherits the mask.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    ServeOptions options;
    CLI::App app{
        "hopball-server: the online board; checks every run by replaying it. Moderation: "
        "hopball-server admin --help"};
    AddPlaceOptions(app, options);
    AddLimitOptions(app, options);
    CLI11_PARSE(app, argc, argv);
    options.settings.budget.tokenRefill = options.settings.budget.tokens / 3600;
    // The board's files are the server's alone: 0600 files in a 0700 directory.
    umask(077);
    return Start(options, argv[0], stops);
}
