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
#include "server/board_server.h"
#include "server/checker_process.h"
#include "server/database_url.h"
#include "server/server_user.h"
#include "server/store.h"
#include "server/tokens.h"
#include "server/verifier.h"

int main(int argc, char** argv) {
    // One run checked on stdin and stdout, and the checker parent the server starts.
    if (argc == 2 && std::string(argv[1]) == "--check-run") return hop::server::CheckRunMain();
    if (argc >= 2 && std::string(argv[1]) == "--checker")
        return hop::server::CheckerMain(argc, argv);
    // SIGINT and SIGTERM stop the server from a thread of its own that waits for them (a
    // signal handler may not stop the HTTP server). Blocked before any thread starts, so every
    // thread inherits the mask.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::string host = "127.0.0.1", dataDir, database, keyFile;
    int port = 8080;
    hop::server::BoardSettings settings;
    hop::server::VerifierOptions verify;
    CLI::App app{"hopball-server: the online board; checks every run by replaying it."};
    app.add_option("--host", host, "Address to listen on (default 127.0.0.1)");
    app.add_option("--port", port, "Port to listen on (0: any free port, printed at start)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--data-dir", dataDir, "Directory of the server's files (the SQLite board)")
        ->required();
    app.add_option("--database", database,
                   "sqlite (default: DATA-DIR/board.sqlite) or postgresql://user@host/dbname "
                   "(no password here: any user sees the command line; give it in "
                   "HOPBALL_DATABASE_URL, --database-file or a passfile= the URL names)");
    std::string databaseFile;
    app.add_option("--database-file", databaseFile,
                   "A file (0600, the server's own) whose first line is the database URL");
    app.add_option("--signing-key", keyFile,
                   "File of the key that signs run tokens, made (mode 0600) on first start "
                   "(default: DATA-DIR/signing.key; servers of one board share it)");
    app.add_option("--board", settings.boards,
                   "A board id to serve (repeatable; default: the game's HighScoresId)");
    app.add_option("--allow-origin", settings.allowedOrigins,
                   "A web origin whose pages may call the board (CORS; repeatable)");
    app.add_option("--workers", verify.workers, "Runs checked at once (default: one per core)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--queue", verify.queueCap,
                   "Runs waiting to be checked before new ones are refused as busy (default: 4 "
                   "per worker)");
    app.add_option("--max-body", settings.maxBody, "Largest request body, in bytes")
        ->check(CLI::PositiveNumber);
    app.add_option("--max-frames", settings.maxFrames, "Longest replay, in frames")
        ->check(CLI::PositiveNumber);
    app.add_option("--prefix-budget", settings.budget.checkSeconds,
                   "Seconds of checking one address prefix (IPv4 /24, IPv6 /56) may have at once "
                   "(default 30)")
        ->check(CLI::PositiveNumber);
    app.add_option("--prefix-refill", settings.budget.refill,
                   "Seconds of checking a prefix gets back each second (default 0.05)")
        ->check(CLI::PositiveNumber);
    app.add_option("--prefix-tokens", settings.budget.tokens,
                   "Run tokens one prefix may take at once; it gets as many back an hour "
                   "(default 200)")
        ->check(CLI::PositiveNumber);
    app.add_option("--per-prefix-connections", settings.front.perPrefix,
                   "Connections open at once from one network (IPv4 /24, IPv6 /56; default 32)")
        ->check(CLI::PositiveNumber);
    app.add_option("--max-connections", settings.front.maxConnections,
                   "Connections open at once (default: what the descriptor limit allows)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--header-seconds", settings.front.headerSeconds,
                   "Seconds a request's headers may take, whole (default 10)")
        ->check(CLI::PositiveNumber);
    app.add_option("--min-body-rate", settings.front.minBodyRate,
                   "Bytes a second a request body must keep up after a 5 s grace (default 32768)")
        ->check(CLI::PositiveNumber);
    std::string user;
    app.add_option("--user", user,
                   "Started as root: the user to run as (the server refuses to run as root)");
    app.add_option("--checker-user", verify.checkerUser,
                   "Started as root: the user the run checks run as (default nobody)");
    app.add_option("--check-memory", verify.addressSpaceMiB,
                   "Address space of one run check, in MiB (default 1024)")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    settings.budget.tokenRefill = settings.budget.tokens / 3600;
    // The board's files are the server's alone: 0600 files in a 0700 directory.
    umask(077);
    const passwd* runAs = nullptr;
    if (geteuid() == 0) {
        runAs = user.empty() ? nullptr : getpwnam(user.c_str());
        if (!runAs || runAs->pw_uid == 0) {
            std::fprintf(stderr,
                         "hopball-server: refusing to run as root: give --user NAME, an "
                         "unprivileged user to run as%s\n",
                         user.empty() ? "" : (" (no such user: " + user + ")").c_str());
            return 1;
        }
    } else if (!user.empty()) {
        std::fprintf(stderr, "hopball-server: --user needs the server started as root\n");
        return 1;
    }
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
    verify.executable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) verify.executable = argv[0];
    verify.maxFrames = settings.maxFrames;
    // The checker parent starts first: as root it can still give the checks a network namespace
    // and an unprivileged user of their own.
    hop::server::Verifier verifier(verify);
    if (!verifier.Healthy()) {
        std::fprintf(stderr, "hopball-server: the run checker did not start\n");
        return 1;
    }
    std::string error;
    if (runAs && !hop::server::BecomeUser(*runAs, dataDir, &error)) {
        std::fprintf(stderr, "hopball-server: %s\n", error.c_str());
        return 1;
    }
    hop::server::KeepPrivate(dataDir);
    if (!hop::server::DatabaseUrl(databaseFile, database, &error)) {
        std::fprintf(stderr, "hopball-server: %s\n", error.c_str());
        return 1;
    }
    auto store = hop::server::OpenStore(database, dataDir, &error);
    if (!store) {
        std::fprintf(stderr, "hopball-server: cannot open the database: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::create_directories(dataDir, ec);
    if (keyFile.empty()) keyFile = (std::filesystem::path(dataDir) / "signing.key").string();
    settings.signingKey = hop::server::LoadOrCreateSigningKey(keyFile, &error);
    if (settings.signingKey.empty()) {
        std::fprintf(stderr, "hopball-server: %s\n", error.c_str());
        return 1;
    }
    hop::server::BoardServer server(settings, *store, verifier);
    const int bound = server.Bind(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "hopball-server: cannot listen on %s:%d\n", host.c_str(), port);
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
        host.c_str(), bound, verifier.workers(), store->SchemaVersion(),
        checker.ownNetwork ? ", no network" : ", network namespace not permitted here",
        checker.droppedRoot ? (", as " + verify.checkerUser).c_str() : "");
    std::fflush(stdout);
    server.Listen();
    // Stopped some other way: wake the stopper.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::printf("hopball-server: stopped after %lld checks\n",
                static_cast<long long>(verifier.checksDone()));
    return 0;
}
