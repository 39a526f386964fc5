#pragma once
// Programs the board tests start: the game and the real board server, each a child process with
// its output in a file, ended by its own id.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/tokens.h"

extern char** environ;

namespace hop::test {

// A fresh directory under the system's temporary directory, removed with the object.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hopball-board-XXXXXX");
        path_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The signing key every board server of a test program uses, so that each takes the tokens the
// program's fixtures made (their stores are separate: a token is unused in each).
inline const std::string& SigningKeyFile() {
    static TempDir dir;
    static const std::string path = [] {
        const std::string p = dir / "signing.key";
        std::string error;
        server::LoadOrCreateSigningKey(p, &error);
        // Servers started as root run as nobody (see BoardServerProcess): theirs to read.
        if (geteuid() == 0) {
            chmod(dir.path().c_str(), 0711);
            if (chown(p.c_str(), 65534, 65534) != 0) return std::string();
        }
        return p;
    }();
    return path;
}

// A child process running `argv` with stdout and stderr in `outFile`.
class Child {
  public:
    Child(const std::vector<std::string>& argv, const std::string& outFile) : out_(outFile) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        if (posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Child() { Kill(SIGKILL); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Waits for the exit; the exit code, or 128 + the signal, or -1. `usage` gets the CPU the
    // process and the children it waited for used.
    int Wait(rusage* usage = nullptr) {
        if (pid_ <= 0) return -1;
        int status = 0;
        rusage u{};
        while (wait4(pid_, &status, 0, &u) < 0 && errno == EINTR) {
        }
        if (usage) *usage = u;
        pid_ = -1;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    int Kill(int sig, rusage* usage = nullptr) {
        if (pid_ <= 0) return -1;
        kill(pid_, sig);
        return Wait(usage);
    }
    std::string output() const { return ReadAll(out_); }

  private:
    pid_t pid_ = -1;
    std::string out_;
};

// Runs a program to its end; its exit code. The output is in `outFile`.
inline int RunProgram(const std::vector<std::string>& argv, const std::string& outFile) {
    Child c(argv, outFile);
    return c.Wait();
}

// The real board server on a loopback port the system picks.
class BoardServerProcess {
  public:
    // `extra`: more flags (--database, limits). The data directory is `dataDir`. `before`: a
    // command line that runs the server (e.g. prlimit with its options).
    BoardServerProcess(const std::string& dataDir, std::vector<std::string> extra,
                       std::vector<std::string> before = {})
        : out_(dataDir + ".log") {
        std::vector<std::string> argv = before;
        argv.insert(argv.end(), {HOP_TEST_SERVER, "--port", "0", "--data-dir", dataDir,
                                 "--signing-key", SigningKeyFile()});
        argv.insert(argv.end(), extra.begin(), extra.end());
        // The server refuses to run as root: it runs as nobody, which must reach its directory.
        if (geteuid() == 0) {
            argv.insert(argv.end(), {"--user", "nobody"});
            chmod(std::filesystem::path(dataDir).parent_path().c_str(), 0711);
        }
        child_ = std::make_unique<Child>(argv, out_);
        // The server prints the address once it listens.
        const std::string listening = "listening on http://127.0.0.1:";
        for (int i = 0; i < 200 && child_->started(); ++i) {
            const std::string text = ReadAll(out_);
            const std::size_t at = text.find(listening);
            if (at != std::string::npos) {
                port_ = std::atoi(text.c_str() + at + listening.size());
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    int port() const { return port_; }
    pid_t pid() const { return child_->pid(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string output() const { return ReadAll(out_); }
    // Stops the server as an operator would (SIGTERM); its exit code.
    int Stop(rusage* usage = nullptr) { return child_->Kill(SIGTERM, usage); }
    int Kill(rusage* usage = nullptr) { return child_->Kill(SIGKILL, usage); }

  private:
    std::string out_;
    std::unique_ptr<Child> child_;
    int port_ = -1;
};

// A PostgreSQL server of its own for a test: a fresh cluster in `dir`, reached only through a
// Unix socket there, stopped with the object. As root, PostgreSQL's programs run as the
// postgres user (they refuse to run as root).
// `before`: a command line that starts the server (e.g. taskset with its cores).
class PostgresProcess {
  public:
    explicit PostgresProcess(const std::string& dir, std::vector<std::string> before = {})
        : data_(dir + "/pg"), socket_(dir + "/sock") {
        bin_ = FindBin();
        if (bin_.empty()) {
            why_ = "PostgreSQL (initdb, pg_ctl) is not installed";
            return;
        }
        // Reached only through a socket in a directory of its own user's, with a password (in a
        // passfile the URL names, as an operator's would be): no other local user gets in.
        std::filesystem::create_directories(socket_);
        chmod(socket_.c_str(), 0700);
        std::string password;
        {
            std::ifstream random("/dev/urandom", std::ios::binary);
            for (int i = 0; i < 16; ++i) {
                static const char hex[] = "0123456789abcdef";
                const unsigned char b = static_cast<unsigned char>(random.get());
                password += hex[b >> 4];
                password += hex[b & 15];
            }
        }
        passfile_ = dir + "/pgpass";
        const std::string pwfile = dir + "/pgpw";
        for (const auto& [file, text] :
             {std::pair{pwfile, password + "\n"},
              std::pair{passfile_, "*:*:*:hopball:" + password + "\n"}}) {
            const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const bool ok =
                fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0) close(fd);
            if (!ok) {
                why_ = "cannot write " + file;
                return;
            }
        }
        // As root, PostgreSQL runs as nobody, as the board servers of the tests do (they share
        // its socket directory).
        if (geteuid() == 0) {
            for (const std::string& p : {dir, socket_, pwfile, passfile_})
                if (chown(p.c_str(), 65534, 65534) != 0) {
                    why_ = "cannot hand the test directory to nobody";
                    return;
                }
            as_ = {"/usr/sbin/runuser", "-u", "nobody", "--"};
        }
        const std::string log = dir + "/pg.out";
        if (Run({bin_ + "/initdb", "-D", data_, "-A", "scram-sha-256", "--pwfile", pwfile, "-U",
                 "hopball", "-E", "UTF8", "--no-sync"},
                log) != 0) {
            why_ = "initdb failed: " + ReadAll(log);
            return;
        }
        std::vector<std::string> start = before;
        start.insert(start.end(),
                     {bin_ + "/pg_ctl", "-D", data_, "-l", dir + "/pg.log", "-w", "-o",
                      "-k " + socket_ + " -c listen_addresses= -c fsync=off", "start"});
        if (Run(start, log) != 0) {
            why_ = "pg_ctl start failed: " + ReadAll(log) + ReadAll(dir + "/pg.log");
            return;
        }
        started_ = true;
    }
    ~PostgresProcess() { Stop(); }
    // Stops the database at once (as a crash would).
    void Stop() {
        if (started_) Run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "stop"}, "/dev/null");
        started_ = false;
    }
    PostgresProcess(const PostgresProcess&) = delete;
    PostgresProcess& operator=(const PostgresProcess&) = delete;

    bool ok() const { return started_; }
    const std::string& why() const { return why_; }
    std::string url(const std::string& database = "postgres") const {
        return "postgresql:///" + database + "?host=" + socket_ +
               "&user=hopball&passfile=" + passfile_;
    }
    // The server's main process (-1 when it is not running).
    pid_t pid() const {
        std::ifstream in(data_ + "/postmaster.pid");
        pid_t pid = -1;
        return started_ && (in >> pid) ? pid : -1;
    }

  private:
    static std::string FindBin() {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(e.path() / "bin/pg_ctl")) found.push_back(e.path() / "bin");
        std::sort(found.begin(), found.end());
        return found.empty() ? "" : found.back().string();
    }
    int Run(std::vector<std::string> argv, const std::string& out) {
        argv.insert(argv.begin(), as_.begin(), as_.end());
        return RunProgram(argv, out);
    }

    std::string data_, socket_, bin_, why_, passfile_;
    std::vector<std::string> as_;
    bool started_ = false;
};

}  // namespace hop::test
