// The board's transport against hostile clients, on the real server over loopback: connections
// held open or trickled from one network, bodies the server must refuse before reading them, and
// a server out of descriptors.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// A TCP connection to the server on 127.0.0.1 from the loopback address `from`.
class Socket {
  public:
    Socket(const std::string& from, int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in self{}, to{};
        self.sin_family = to.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &self.sin_addr);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        to.sin_port = htons(static_cast<uint16_t>(port));
        if (bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 ||
            connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    bool ok() const { return fd_ >= 0; }

    // Sends what the server takes of `data`; false once it stops taking it.
    bool Send(std::string_view data) {
        while (!data.empty()) {
            const ssize_t n = send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // What the server answers: one whole answer (by its Content-Length), or what came before it
    // closed, or before `seconds` passed.
    std::string Answer(double seconds) {
        std::string in;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const std::size_t head = in.find("\r\n\r\n");
            if (head != std::string::npos) {
                const std::size_t at = in.find("Content-Length: ");
                if (at != std::string::npos && at < head &&
                    in.size() >= head + 4 + std::stoul(in.substr(at + 16)))
                    return in;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0) return in;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            const ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return in;
            in.append(buf, static_cast<std::size_t>(n));
        }
    }

  private:
    int fd_ = -1;
};

int Status(const std::string& answer) {
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

// The most memory the process has held, in KiB.
long PeakKiB(pid_t pid) {
    const std::string status = ReadAll("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

std::string Get(int port, const std::string& from) {
    Socket s(from, port);
    s.Send(std::string("GET /v1/boards/") + kBoard + " HTTP/1.1\r\nHost: board\r\n\r\n");
    return s.Answer(1.0);
}

// Idle and trickling connections from one address: with the caps as shipped, and with the
// per-network cap lifted (then the header deadline alone ends the tricklers). Either way another
// network's GET is answered within a second, every time it asks.
TEST(BoardTransport, ConnectionsHeldFromOneAddressLeaveOthersServed) {
    for (const char* cap : {"32", "1000"}) {
        SCOPED_TRACE(std::string("per-network cap ") + cap);
        TempDir dir;
        BoardServerProcess server(dir / "server",
                                  {"--per-prefix-connections", cap, "--header-seconds", "2"});
        ASSERT_GT(server.port(), 0) << server.output();
        std::vector<std::unique_ptr<Socket>> idle, trickling;
        for (int i = 0; i < 64; ++i) {
            trickling.push_back(std::make_unique<Socket>("127.0.0.1", server.port()));
            trickling.back()->Send("P");
        }
        for (int i = 0; i < 300; ++i)
            idle.push_back(std::make_unique<Socket>("127.0.0.1", server.port()));
        std::atomic<bool> done{false};
        std::thread trickle([&] {
            const std::string line = "OST /v1/boards/b/runs HTTP/1.1\r\nX-Slow: ";
            for (std::size_t at = 0; !done; at = (at + 1) % line.size()) {
                for (auto& s : trickling) s->Send(line.substr(at, 1));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
        for (int i = 0; i < 8; ++i) {
            const std::string answer = Get(server.port(), "127.1.0.1");
            EXPECT_EQ(Status(answer), 200) << "GET " << i << ": " << answer;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        done = true;
        trickle.join();
        // Past the header deadline, every trickler has been answered and closed.
        int timedOut = 0, turnedAway = 0;
        for (auto& s : trickling) {
            const int status = Status(s->Answer(0.5));
            timedOut += status == 408;
            turnedAway += status == 503;
        }
        EXPECT_EQ(timedOut + turnedAway, 64);
        if (std::string(cap) == "32") {
            EXPECT_EQ(turnedAway, 32);
        }
    }
}

// Each request is refused before its body is used, and the server's memory stays within 32 MiB
// of what it held once started.
TEST(BoardTransport, BodiesTheServerCannotBoundAreRefusedUnread) {
    TempDir dir;
    BoardServerProcess server(dir / "server", {});
    ASSERT_GT(server.port(), 0) << server.output();
    // A first request, so that what serving costs is in the starting figure.
    ASSERT_EQ(Status(Get(server.port(), "127.0.0.1")), 200);
    const long start = PeakKiB(server.pid());
    ASSERT_GT(start, 0);
    const std::string post = std::string("POST ") + kRunsPath + " HTTP/1.1\r\nHost: board\r\n";
    std::string chunks;
    for (int i = 0; i < 64; ++i) chunks += "100000\r\n" + std::string(1 << 20, 'a') + "\r\n";
    const struct {
        const char* what;
        std::string head, body;
        int status;
    } cases[] = {
        {"64 MiB chunked", post + "Transfer-Encoding: chunked\r\n\r\n", chunks, 501},
        {"gzip", post + "Content-Encoding: gzip\r\nContent-Length: 261120\r\n\r\n",
         std::string(261120, '\x1f'), 415},
        {"brotli with no length", post + "Content-Encoding: br\r\n\r\n", std::string(1 << 20, 'b'),
         415},
        {"no Content-Length", post + "\r\n", std::string(1 << 20, '{'), 411},
        {"a length past the cap", post + "Content-Length: 67108864\r\n\r\n",
         std::string(1 << 20, 'x'), 413},
        {"20 MB of headers", post + "X-Pad: " + std::string(20 << 20, 'h'), "", 431},
        {"a chunked header hidden behind a bare LF",
         post + "X-A: b\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n", "0\r\n\r\n",
         400},
        {"2 MiB of [", post + "Content-Length: 2097152\r\n\r\n", std::string(2u << 20, '['), 400},
    };
    for (const auto& c : cases) {
        Socket s("127.0.0.1", server.port());
        ASSERT_TRUE(s.ok());
        // The server may stop reading at any point: what it answers is what counts.
        std::thread sender([&] { s.Send(c.head) && s.Send(c.body); });
        const std::string answer = s.Answer(30);
        EXPECT_EQ(Status(answer), c.status) << c.what << ": " << answer.substr(0, 300);
        EXPECT_NE(answer.find("{\"error\":"), std::string::npos) << c.what;
        sender.join();
        EXPECT_LT(PeakKiB(server.pid()) - start, 32 << 10) << c.what;
    }
    std::printf("server peak %ld KiB, %ld KiB above its start\n", PeakKiB(server.pid()),
                PeakKiB(server.pid()) - start);
    EXPECT_EQ(Status(Get(server.port(), "127.0.0.1")), 200);
}

// With descriptors scarce, connections past what they allow are told 503 with Retry-After, a
// genuine run among them too, and the game keeps its run queued to send later.
TEST(BoardTransport, OutOfDescriptorsAnswers503AndTheGameKeepsItsRun) {
    const json run = GenuineRuns().front();
    TempDir dir;
    BoardServerProcess server(dir / "server", {"--workers", "1", "--header-seconds", "60"},
                              {"/usr/bin/prlimit", "--nofile=80:80"});
    ASSERT_GT(server.port(), 0) << server.output();
    std::vector<std::unique_ptr<Socket>> held;
    std::string turnedAway;
    for (int i = 0; i < 80 && turnedAway.empty(); ++i) {
        held.push_back(
            std::make_unique<Socket>("127.2." + std::to_string(i) + ".1", server.port()));
        const std::string answer = held.back()->Answer(0.2);
        if (!answer.empty()) turnedAway = answer;
    }
    EXPECT_EQ(Status(turnedAway), 503) << turnedAway;
    const std::string body = run.dump();
    Socket poster("127.3.0.1", server.port());
    poster.Send(std::string("POST ") + kRunsPath + " HTTP/1.1\r\nHost: board\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string answer = poster.Answer(5);
    EXPECT_EQ(Status(answer), 503) << answer;
    EXPECT_NE(answer.find("Retry-After: "), std::string::npos) << answer;

    const std::string summary = PlaySession(dir / "game", server.url(), 4000);
    const auto queued = QueuedRuns(dir / "game/board-queue");
    const auto gameovers = json::parse(summary.substr(summary.find('{')))["gameovers"];
    EXPECT_GE(queued.size(), 1u) << summary;
    EXPECT_EQ(json(queued.size()), gameovers) << summary;
    EXPECT_EQ(Status(Get(server.port(), "127.4.0.1")), 503);
}

}  // namespace
}  // namespace hop::test
