// Instances of the board on one PostgreSQL (`make load-test`; not part of ctest's run).
//
// ThroughputGrowsWithInstances: 1, 2, 4, ... instances of hopball-server (up to half the
// machine's cores, and as many as the cores given fit), each pinned to cores of its own, share
// one PostgreSQL pinned to a core of its own. A load generator pinned apart sends genuine runs
// (bot sessions' replays under the tokens the game stocked) to the instances in turn, as a load
// balancer would, for each load length. Each load gets a database of its own. The CPU the
// instances and their checkers used is read from /proc before and after the load: checks per
// core-second, checks per wall-clock second, and their ratio to one instance.
//
// A token and a replay are good once per board, so the pool of runs made before the loads goes
// to boards load1, load2, ... in turn: each check is a real one.
//
// HOP_LOAD_CORES: the cores the database and the instances use, as taskset takes them ("11-14";
// default: every core this program may use). The load generator runs on the cores this program
// may use outside them (the last of them when there are none).
// HOP_LOAD_SECONDS: the loads' lengths in seconds (default "30,120,600").
// HOP_LOAD_INSTANCES: the most instances (default: as many as fit).
// HOP_LOAD_INSTANCE_CORES (1): cores per instance. HOP_LOAD_POOL (20000): runs made before.
// HOP_LOAD_BOARDS (50): the boards the pool goes to in turn. HOP_LOAD_CLIENTS (6): client
// threads per instance core.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hop/platform/input/input_replay.h"
#include "server/store.h"
#include "tests/load/load_runs.h"
#include "tests/server/server_process.h"

#if HOP_HAVE_PQXX
#include <pqxx/pqxx>
#endif

namespace hop::test {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// "0-2,5" -> {0, 1, 2, 5}; empty on a malformed list.
std::vector<int> ParseCores(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        int lo = 0, hi = 0;
        char dash = 0;
        std::stringstream p(part);
        if (!(p >> lo)) return {};
        hi = lo;
        if (p >> dash && (dash != '-' || !(p >> hi))) return {};
        if (lo < 0 || hi < lo || hi >= CPU_SETSIZE) return {};
        for (int c = lo; c <= hi; ++c) out.push_back(c);
    }
    return out;
}

std::string CoreList(const std::vector<int>& cores) {
    std::string out;
    for (std::size_t i = 0; i < cores.size();) {
        std::size_t j = i;
        while (j + 1 < cores.size() && cores[j + 1] == cores[j] + 1) ++j;
        if (!out.empty()) out += ",";
        out += std::to_string(cores[i]);
        if (j > i) out += "-" + std::to_string(cores[j]);
        i = j + 1;
    }
    return out;
}

std::vector<int> AllowedCores() {
    cpu_set_t set;
    std::vector<int> out;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return out;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) out.push_back(c);
    return out;
}

// Pins the calling thread (and the threads and processes it starts afterwards).
bool PinTo(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

// Where each part runs: the database on a core of its own, each instance on cores of its own,
// the load generator apart from them.
struct Layout {
    int database = -1;
    std::vector<std::vector<int>> instances;  // the most that fit
    std::vector<int> generator;
};

// On a small machine, with no core outside the ones given and too few of them for a core of
// its own, the load generator shares the database's core (`shareDatabase`).
Layout Place(const std::vector<int>& load, const std::vector<int>& allowed, int perInstance,
             int most, bool shareDatabase = false) {
    Layout out;
    std::vector<int> free = load;
    for (int c : allowed)
        if (std::find(load.begin(), load.end(), c) == load.end()) out.generator.push_back(c);
    const bool apart = !out.generator.empty();
    if (!apart && !shareDatabase && !free.empty()) {
        out.generator.push_back(free.back());
        free.pop_back();
    }
    if (free.empty()) return out;
    out.database = free.front();
    free.erase(free.begin());
    if (!apart && shareDatabase) out.generator = {out.database};
    for (std::size_t at = 0; at + static_cast<std::size_t>(perInstance) <= free.size() &&
                             static_cast<int>(out.instances.size()) < most;
         at += static_cast<std::size_t>(perInstance))
        out.instances.emplace_back(free.begin() + static_cast<std::ptrdiff_t>(at),
                                   free.begin() + static_cast<std::ptrdiff_t>(at) + perInstance);
    if (out.instances.empty() && !apart && !shareDatabase)
        return Place(load, allowed, perInstance, most, true);
    return out;
}

// The CPU seconds a process and every process under it used (those ended and waited for
// included, through their parents' cutime and cstime), from /proc.
double TreeCpuSeconds(pid_t root) {
    std::map<pid_t, std::vector<pid_t>> children;
    std::map<pid_t, double> cpu;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ReadAll(e.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream in(stat.substr(close + 2));
        std::string field;
        std::vector<std::string> f;
        while (in >> field && f.size() < 15) f.push_back(field);
        if (f.size() < 15) continue;  // state ppid ... utime(11) stime cutime cstime (0-based)
        const pid_t pid = std::atoi(name.c_str());
        children[std::atoi(f[1].c_str())].push_back(pid);
        cpu[pid] = (std::atof(f[11].c_str()) + std::atof(f[12].c_str()) + std::atof(f[13].c_str()) +
                    std::atof(f[14].c_str())) /
                   tick;
    }
    double sum = 0;
    std::vector<pid_t> todo = {root};
    while (!todo.empty()) {
        const pid_t p = todo.back();
        todo.pop_back();
        sum += cpu[p];
        for (pid_t c : children[p]) todo.push_back(c);
    }
    return sum;
}

// Runs `CREATE DATABASE name` or `DROP DATABASE name`.
bool MakeDatabase(const PostgresProcess& postgres, const char* what, const std::string& name,
                  std::string* error) {
#if HOP_HAVE_PQXX
    try {
        pqxx::connection c(postgres.url());
        pqxx::nontransaction t(c);
        t.exec(std::string(what) + " DATABASE " + c.quote_name(name));
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
#else
    (void)postgres;
    (void)what;
    (void)name;
    *error = "built without libpqxx";
    return false;
#endif
}

struct LoadResult {
    int64_t checked = 0, busy = 0, other = 0;
    double wall = 0, instanceCpu = 0, databaseCpu = 0;
    bool poolUsedUp = false;
};

// `n` instances on the database `url` take runs from the pool, board after board, for
// `seconds`; each client thread sends to the instances in turn.
LoadResult Load(const TempDir& dir, const PostgresProcess& postgres, const std::string& url,
                const Layout& layout, int n, int seconds, const std::vector<json>& pool,
                int boards) {
    std::vector<std::string> flags = {"--database", url, "--prefix-budget", "1000000000"};
    for (int b = 1; b <= boards; ++b)
        flags.insert(flags.end(), {"--board", "load" + std::to_string(b)});
    std::vector<std::unique_ptr<BoardServerProcess>> servers;
    std::vector<std::string> urls;
    for (int i = 0; i < n; ++i) {
        const auto& cores = layout.instances[static_cast<std::size_t>(i)];
        // Its default workers: one per core it may run on.
        servers.push_back(std::make_unique<BoardServerProcess>(
            dir / ("server-" + std::to_string(n) + "-" + std::to_string(seconds) + "-" +
                   std::to_string(i)),
            flags, std::vector<std::string>{"/usr/bin/taskset", "-c", CoreList(cores)}));
        EXPECT_GT(servers.back()->port(), 0) << servers.back()->output();
        if (servers.back()->port() <= 0) return {};
        urls.push_back(servers.back()->url());
    }
    // Enough requests at once to keep each worker's queue from running dry between answers (the
    // server takes 32 connections from one address).
    const int perCore = EnvInt("HOP_LOAD_CLIENTS", 6, 1, 32);
    const int clients = n * std::min(30, perCore * static_cast<int>(layout.instances[0].size()));
    const std::size_t available = pool.size() * static_cast<std::size_t>(boards);
    std::atomic<std::size_t> next{0};
    std::atomic<int64_t> checked{0}, busy{0}, other{0};

    auto cpu = [&] {
        double sum = 0;
        for (const auto& s : servers) sum += TreeCpuSeconds(s->pid());
        return sum;
    };
    const double cpu0 = cpu(), db0 = TreeCpuSeconds(postgres.pid());
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            std::vector<std::unique_ptr<httplib::Client>> http;
            for (const auto& u : urls) {
                http.push_back(std::make_unique<httplib::Client>(u));
                http.back()->set_read_timeout(120, 0);
                http.back()->set_keep_alive(true);
            }
            std::size_t to = static_cast<std::size_t>(c);
            for (std::size_t i; Clock::now() < end && (i = next++) < available;) {
                const std::string path =
                    "/v1/boards/load" + std::to_string(i / pool.size() + 1) + "/runs";
                const std::string body = pool[i % pool.size()].dump();
                while (Clock::now() < end + std::chrono::seconds(60)) {
                    auto res = http[to++ % http.size()]->Post(path, body, "application/json");
                    if (res && res->status == 201) {
                        ++checked;
                        break;
                    }
                    if (!res || res->status != 503) {
                        if (++other <= 5)
                            ADD_FAILURE() << (res ? std::to_string(res->status) + " " + res->body
                                                  : std::string("no answer"));
                        break;
                    }
                    ++busy;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        });
    for (auto& t : threads) t.join();
    LoadResult out;
    out.wall = std::chrono::duration<double>(Clock::now() - start).count();
    out.instanceCpu = cpu() - cpu0;
    out.databaseCpu = TreeCpuSeconds(postgres.pid()) - db0;
    out.checked = checked;
    out.busy = busy;
    out.other = other;
    out.poolUsedUp = next >= available;
    for (auto& s : servers) EXPECT_EQ(s->Stop(), 0);
    // Every run answered 201 is on its board, once.
    std::string error;
    auto store = server::OpenStore(url, dir.path(), &error);
    EXPECT_TRUE(store) << error;
    if (store) {
        EXPECT_EQ(store->Check(), "");
        EXPECT_EQ(store->AcceptedCount(), out.checked);
    }
    return out;
}

std::vector<int> Lengths() {
    const char* v = std::getenv("HOP_LOAD_SECONDS");
    std::vector<int> out;
    std::stringstream in(v ? v : "30,120,600");
    for (std::string s; std::getline(in, s, ',');)
        if (std::atoi(s.c_str()) > 0) out.push_back(std::atoi(s.c_str()));
    return out;
}

TEST(BoardScaleOut, ThroughputGrowsWithInstances) {
    const std::vector<int> allowed = AllowedCores();
    const char* coresSetting = std::getenv("HOP_LOAD_CORES");
    const std::vector<int> load = coresSetting ? ParseCores(coresSetting) : allowed;
    ASSERT_FALSE(load.empty()) << "HOP_LOAD_CORES: a list such as 11-14 or 2,4-6";
    const int nproc = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    const int perInstance = EnvInt("HOP_LOAD_INSTANCE_CORES", 1, 1, 64);
    const Layout layout = Place(load, allowed, perInstance,
                                EnvInt("HOP_LOAD_INSTANCES", nproc / 2, 1, std::max(1, nproc / 2)));
    if (layout.instances.empty())
        GTEST_SKIP() << "cores " << CoreList(load) << " hold no database core and instance apart";
    std::vector<int> counts;
    const int most = static_cast<int>(layout.instances.size());
    for (int n = 1; n < most; n *= 2) counts.push_back(n);
    counts.push_back(most);

    TempDir dir;
    // The runs are made on every core given; the load generator then keeps to its own.
    std::vector<int> everything = load;
    for (int c : layout.generator)
        if (std::find(load.begin(), load.end(), c) == load.end()) everything.push_back(c);
    ASSERT_TRUE(PinTo(everything));
    const auto made = Clock::now();
    const auto pool = BotRuns(dir.path(), EnvInt("HOP_LOAD_POOL", 20000, 100, 1000000),
                              static_cast<int>(load.size()));
    ASSERT_GT(pool.size(), 50u);
    double frames = 0;
    for (const auto& r : pool) {
        std::string error;
        if (auto replay = ParseReplay(r["replay"].get<std::string>(), &error))
            frames += static_cast<double>(replay->endFrame);
    }
    const double madeIn = std::chrono::duration<double>(Clock::now() - made).count();

    PostgresProcess postgres(dir.path(),
                             {"/usr/bin/taskset", "-c", std::to_string(layout.database)});
    if (!postgres.ok()) GTEST_SKIP() << postgres.why() << ": skipped";
    ASSERT_TRUE(PinTo(layout.generator));

    std::string where = "database on core " + std::to_string(layout.database) + ", instances on";
    for (const auto& i : layout.instances) where += " " + CoreList(i);
    where += ", load generator on " + CoreList(layout.generator);
    std::printf(
        "board scale-out on one PostgreSQL: %d cores here, %s\n"
        "  a pool of %zu genuine runs (%.0f frames on average) made in %.0f s\n",
        nproc, where.c_str(), pool.size(), frames / static_cast<double>(pool.size()), madeIn);
    if (most < nproc / 2)
        std::printf("  at most %d instances: the cores given (%s) hold no more\n", most,
                    CoreList(load).c_str());
    if (layout.generator == std::vector<int>{layout.database})
        std::printf("  too few cores for the load generator alone: it shares the database's\n");
    std::printf(
        "  | load | instances | runs checked | wall s | checks/s | instance CPU s (of their "
        "cores) | checks per core-second | database CPU (of its core) | checks/s vs 1 |\n");
    const int boards = EnvInt("HOP_LOAD_BOARDS", 50, 1, 1000);
    for (int seconds : Lengths()) {
        double one = 0;
        for (int n : counts) {
            const std::string name = "load_" + std::to_string(seconds) + "_" + std::to_string(n);
            std::string error;
            ASSERT_TRUE(MakeDatabase(postgres, "CREATE", name, &error)) << error;
            const LoadResult r =
                Load(dir, postgres, postgres.url(name), layout, n, seconds, pool, boards);
            if (r.checked == 0) return;
            EXPECT_TRUE(MakeDatabase(postgres, "DROP", name, &error)) << error;
            const double rate = static_cast<double>(r.checked) / r.wall;
            if (n == 1) one = rate;
            std::printf(
                "  | %d s | %d | %lld | %.1f | %.1f | %.1f (%.0f %%) | %.1f | %.1f s (%.0f %%) | "
                "%.2f |%s\n",
                seconds, n, static_cast<long long>(r.checked), r.wall, rate, r.instanceCpu,
                100.0 * r.instanceCpu / (r.wall * n * perInstance),
                r.instanceCpu > 0 ? static_cast<double>(r.checked) / r.instanceCpu : 0.0,
                r.databaseCpu, 100.0 * r.databaseCpu / r.wall, one > 0 ? rate / one : 0.0,
                r.poolUsedUp ? " (the pool ran out: raise HOP_LOAD_BOARDS)" : "");
            std::fflush(stdout);
            EXPECT_EQ(r.other, 0);
        }
    }
}

}  // namespace
}  // namespace hop::test
