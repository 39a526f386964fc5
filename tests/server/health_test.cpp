// The server's own failures, on the real server: a database that stops answers 503 with
// Retry-After to every request that needs it (never an empty board, never a 4xx), /healthz and
// /metrics say so, and a database the server cannot use is an error at start.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sched.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "server/verifier.h"
#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;

TEST(BoardHealth, ADatabaseThatStopsIs503EverywhereAndHealthSaysSo) {
    TempDir dir;
    PostgresProcess postgres(dir.path());
    if (!postgres.ok()) GTEST_SKIP() << postgres.why() << ": skipped";
    BoardServerProcess server(dir / "server", {"--database", postgres.url()});
    ASSERT_GT(server.port(), 0) << server.output();
    httplib::Client http(server.url());
    http.set_read_timeout(60, 0);
    const std::string board = std::string("/v1/boards/") + kBoard;
    auto health = http.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200) << health->body;
    EXPECT_EQ(json::parse(health->body)["database"], "ok");
    ASSERT_EQ(
        http.Post(kRunsPath.c_str(), GenuineRuns().front().dump(), "application/json")->status,
        201);

    postgres.Stop();
    json run = GenuineRuns().back();
    run["run_id"] = "run-after-the-stop";
    const struct {
        const char* what;
        httplib::Result res;
    } cases[] = {
        {"the board", http.Get(board.c_str())},
        {"around a player",
         http.Get((board + "/around/" + run["player"].get<std::string>()).c_str())},
        {"a run with an id", http.Post(kRunsPath.c_str(), run.dump(), "application/json")},
        {"a run without one",
         http.Post(kRunsPath.c_str(), GenuineRuns()[1].dump(), "application/json")},
        {"health", http.Get("/healthz")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.res) << c.what;
        EXPECT_EQ(c.res->status, 503) << c.what << ": " << c.res->body;
        EXPECT_TRUE(c.res->has_header("Retry-After")) << c.what;
    }
    EXPECT_NE(cases[4].res->body.find("the database cannot be reached"), std::string::npos);

    auto metrics = http.Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    for (const char* line : {"hopball_requests_total{status=\"201\"} 1",
                             "hopball_requests_total{status=\"503\"} 5", "hopball_database_up 0",
                             "hopball_check_queue_depth 0", "# TYPE hopball_checks_total counter"})
        EXPECT_NE(metrics->body.find(line), std::string::npos) << line << "\n" << metrics->body;
}

// A database the server could not write, or not reach, and a database secret where others can
// read it stop the server at start with the reason.
TEST(BoardHealth, ADatabaseTheServerCannotUseIsAnErrorAtStart) {
    TempDir dir;
    {
        BoardServerProcess first(dir / "server", {});
        ASSERT_GT(first.port(), 0) << first.output();
        EXPECT_EQ(first.Stop(), 0);
    }
    ASSERT_EQ(chmod((dir / "server/board.sqlite").c_str(), 0444), 0);
    // Root writes any file: the server then runs as nobody, which cannot.
    std::vector<std::string> as;
    if (geteuid() == 0) {
        chmod(dir.path().c_str(), 0755);
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "server"))
            ASSERT_EQ(chown(e.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown((dir / "server").c_str(), 65534, 65534), 0);
        as = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const struct {
        const char* what;
        std::vector<std::string> argv;
        const char* says;
    } cases[] = {
        {"a read-only SQLite file", {"--data-dir", dir / "server"}, "read-only"},
        {"an unreachable PostgreSQL",
         {"--data-dir", dir / "server", "--database",
          "postgresql:///board?host=" + dir.path() + "/no-such-socket&connect_timeout=2"},
         "cannot open the database"},
        {"a password on the command line",
         {"--data-dir", dir / "server", "--database", "postgresql://board:secret@127.0.0.1/board"},
         "holds a password"},
        {"a database file others may read",
         {"--data-dir", dir / "server", "--database-file", dir / "url"},
         "may be read by others"},
    };
    {
        std::ofstream url(dir / "url");
        url << "postgresql:///board\n";
    }
    chmod((dir / "url").c_str(), 0644);
    for (const auto& c : cases) {
        std::vector<std::string> argv = as;
        argv.push_back(HOP_TEST_SERVER);
        argv.insert(argv.end(), {"--port", "0"});
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        const int code = RunProgram(argv, dir / "out");
        EXPECT_EQ(code, 1) << c.what << ": " << ReadAll(dir / "out");
        EXPECT_NE(ReadAll(dir / "out").find(c.says), std::string::npos)
            << c.what << ": " << ReadAll(dir / "out");
    }
}

// A check that cannot be made is the server's failure (answered 503 by the board), not a
// refusal of the run.
TEST(BoardHealth, AChecksOwnFailureIsTheServersFault) {
    for (const char* program : {"/nonexistent/hopball-server", "/bin/false", "/bin/cat"}) {
        server::VerifierOptions o;
        o.executable = program;
        o.workers = 1;
        server::Verifier verifier(o);
        auto pending = verifier.Submit({}, "");
        ASSERT_TRUE(pending.valid());
        const server::RunCheck check = pending.get();
        EXPECT_FALSE(check.ok) << program;
        EXPECT_TRUE(check.serverFault) << program << ": " << check.error;
        EXPECT_EQ(verifier.Stats().failed, 1) << program;
    }
}

// Pinned to one core (taskset, a unit's CPUAffinity, a container's cpuset), the server checks
// one run at a time by default, not one per core of the machine.
TEST(BoardHealth, APinnedServerHasOneWorkerPerCoreItMayUse) {
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    int core = 0;
    while (!CPU_ISSET(core, &mine)) ++core;
    TempDir dir;
    BoardServerProcess server(dir / "server", {}, {"/usr/bin/taskset", "-c", std::to_string(core)});
    ASSERT_GT(server.port(), 0) << server.output();
    httplib::Client http(server.url());
    auto health = http.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(json::parse(health->body)["checkers"]["workers"], 1) << health->body;
}

}  // namespace
}  // namespace hop::test
