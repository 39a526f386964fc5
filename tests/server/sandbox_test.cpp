// The walls around a run's check: what the sandbox forbids, read from the kernel in a live check
// child of the real server, and what a check can reach.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/check_sandbox.h"
#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ReadAll(e.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        int ppid = 0;
        char state = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            out.push_back(std::stoi(name));
    }
    return out;
}

std::string Field(const std::string& text, const std::string& name) {
    const std::size_t at = text.find(name);
    if (at == std::string::npos) return "";
    const std::size_t end = text.find('\n', at);
    return text.substr(at + name.size(), end - at - name.size());
}

// Each forbidden call, in a fresh child behind the walls: the child is killed (SIGSYS) or the
// call fails; reading a file and writing to a pipe still work.
TEST(CheckSandbox, ForbiddenCallsKillTheChildOrFail) {
    const struct {
        const char* what;
        int (*act)();
        bool killed;  // else: exits 0 when the call behaved as it must
    } cases[] = {
        {"start a program", [] { return execl("/bin/true", "true", nullptr); }, true},
        {"make a process", [] { return static_cast<int>(syscall(SYS_fork)); }, true},
        {"open a socket", [] { return socket(AF_INET, SOCK_STREAM, 0); }, true},
        {"signal another process", [] { return kill(1, 0); }, true},
        {"create a file",
         [] { return open("/tmp/hopball-sandbox-probe", O_WRONLY | O_CREAT, 0600) < 0 ? 0 : 1; },
         false},
        {"open a file for writing",
         [] { return open("/dev/null", O_RDWR) < 0 && errno == EPERM ? 0 : 1; }, false},
        {"read a file", [] { return open("/proc/self/status", O_RDONLY) >= 0 ? 0 : 1; }, false},
        {"write to its pipe", [] { return write(1, "x", 1) == 1 ? 0 : 1; }, false},
    };
    for (const auto& c : cases) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(pipeFds[0], 0);
            dup2(pipeFds[1], 1);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 2);
            server::SandboxLimits limits;
            limits.addressSpaceMiB = 0;
            std::string error;
            if (!server::EnterCheckSandbox(limits, parent, &error)) _exit(99);
            _exit(c.act());
        }
        close(pipeFds[0]);
        close(pipeFds[1]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (c.killed) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
                << c.what << ": status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << c.what << ": status " << status;
        }
    }
    EXPECT_FALSE(fs::exists("/tmp/hopball-sandbox-probe"));
}

// A live check (a replay that waits 100 million frames for its first tap): read from /proc, the
// child holds only its pipes and /dev/null, no secret of the server's environment, the seccomp
// filter, no new privileges and its limits, its own network namespace, and as root an
// unprivileged user. Killing the server takes the checker and the check with it.
TEST(CheckSandbox, ALiveChecksChildIsWalledInAndDiesWithTheServer) {
    TempDir dir;
    setenv("PGPASSWORD", "secret-of-the-server", 1);
    BoardServerProcess server(dir / "server", {"--max-frames", "200000000", "--workers", "1",
                                               "--prefix-budget", "1000000"});
    unsetenv("PGPASSWORD");
    ASSERT_GT(server.port(), 0) << server.output();
    json run = GenuineRuns().front();
    run["replay"] = "0 seed " + std::to_string(run["seed"].get<uint32_t>()) +
                    "\n0 dt 0.016666668\n100000000 end\n";
    std::thread post([&] {
        httplib::Client http(server.url());
        http.set_read_timeout(5, 0);
        http.Post(kRunsPath.c_str(), run.dump(), "application/json");
    });
    pid_t checker = -1, child = -1;
    for (int i = 0; i < 200 && child < 0; ++i) {
        for (pid_t p : ChildrenOf(server.pid()))
            if (ReadAll("/proc/" + std::to_string(p) + "/cmdline").find("--checker") !=
                std::string::npos)
                checker = p;
        if (checker > 0 && !ChildrenOf(checker).empty()) child = ChildrenOf(checker).front();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    post.join();
    ASSERT_GT(child, 0) << "no check child seen";
    const std::string proc = "/proc/" + std::to_string(child);
    const std::string status = ReadAll(proc + "/status");
    EXPECT_EQ(Field(status, "Seccomp:\t"), "2") << status;
    EXPECT_EQ(Field(status, "NoNewPrivs:\t"), "1");
    if (geteuid() == 0) {
        EXPECT_EQ(Field(status, "Uid:\t").substr(0, 6), "65534\t") << Field(status, "Uid:\t");
        EXPECT_EQ(Field(status, "CapEff:\t"), "0000000000000000");
    }
    for (pid_t p : {checker, child}) {
        const std::string environ = ReadAll("/proc/" + std::to_string(p) + "/environ");
        EXPECT_EQ(environ.find("secret"), std::string::npos) << p;
        EXPECT_EQ(environ.find("PATH="), std::string::npos) << p;
    }
    // Its stdin and stdout pipes (the answer is written on a copy of stdout) and /dev/null.
    std::set<std::string> pipes;
    for (const auto& e : fs::directory_iterator(proc + "/fd")) {
        const std::string target = fs::read_symlink(e.path()).string();
        if (target.rfind("pipe:", 0) == 0)
            pipes.insert(target);
        else
            EXPECT_EQ(target, "/dev/null") << "descriptor " << e.path().filename();
    }
    EXPECT_EQ(pipes.size(), 2u);
    const std::string limits = ReadAll(proc + "/limits");
    for (const char* line : {"Max processes             0", "Max file size             0",
                             "Max open files            32", "Max cpu time              120"})
        EXPECT_NE(limits.find(line), std::string::npos) << line << "\n" << limits;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_NE(limits.find("Max address space         1073741824"), std::string::npos) << limits;
#endif
    EXPECT_NE(fs::read_symlink(proc + "/ns/net"), fs::read_symlink("/proc/self/ns/net"));

    server.Kill();
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = !fs::exists(proc) && !fs::exists("/proc/" + std::to_string(checker));
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(gone) << "the checker or its child outlived the server";
}

// A replay that taps where RATE and the other outside links are, over and over: the check ends
// with an answer about the run (a child that tried to start a program would have been killed,
// and the check counted as failed), and nothing is written in the server's directory.
TEST(CheckSandbox, AReplayTappingTheOutsideLinksStartsNothingAndWritesNothing) {
    TempDir dir;
    BoardServerProcess server(dir / "server", {});
    ASSERT_GT(server.port(), 0) << server.output();
    std::set<std::string> before;
    for (const auto& e : fs::directory_iterator(dir / "server")) before.insert(e.path());
    json run = GenuineRuns().front();
    std::string replay = "0 seed " + std::to_string(run["seed"].get<uint32_t>()) +
                         "\n0 dt 0.016666668\n0 screen 540 960\n";
    int frame = 2;
    for (int i = 0; i < 200; ++i)
        for (const char* at : {"216 273.6", "216 686.4", "324 273.6", "324 686.4"}) {
            replay += std::to_string(frame++) + " down 1 " + at + "\n";
            replay += std::to_string(frame++) + " up 1 " + at + "\n";
        }
    run["replay"] = replay;
    httplib::Client http(server.url());
    http.set_read_timeout(60, 0);
    auto res = http.Post(kRunsPath.c_str(), run.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status / 100, 4) << res->body;
    EXPECT_EQ(res->body.find("line "), std::string::npos) << "the replay must be well formed";
    auto metrics = http.Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_NE(metrics->body.find("hopball_checks_total 1\n"), std::string::npos) << metrics->body;
    EXPECT_NE(metrics->body.find("hopball_checks_failed_total 0\n"), std::string::npos);
    std::set<std::string> after;
    for (const auto& e : fs::directory_iterator(dir / "server")) after.insert(e.path());
    EXPECT_EQ(after, before);
}

// Root runs the server only to drop to a named user.
TEST(CheckSandbox, AServerStartedAsRootNeedsAUserToRunAs) {
    if (geteuid() != 0) GTEST_SKIP() << "not root";
    TempDir dir;
    EXPECT_EQ(
        RunProgram({HOP_TEST_SERVER, "--port", "0", "--data-dir", dir / "server"}, dir / "out"), 1);
    EXPECT_NE(ReadAll(dir / "out").find("refusing to run as root"), std::string::npos)
        << ReadAll(dir / "out");
}

}  // namespace
}  // namespace hop::test
