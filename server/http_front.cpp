/*
 * Runs an HTTP server in which a single epoll loop owns the sockets and worker threads see only
 * whole requests held in memory. A connection goes from reading a head, through its body, to a job
 * queue; a worker runs the library's routing over the buffered bytes and queues the answer, and an
 * eventfd wakes the loop to write it. Connection state belongs to the loop thread alone, while the
 * two queues and the `stopping` flag are shared under one mutex. Limits are checked before a job
 * is queued, and refusals skip the workers. Handlers are registered and the port bound before the
 * loop is run.
 */
#include "server/http_front.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/address_prefix.h"

namespace hop::server {
namespace {

using Clock = std::chrono::steady_clock;
// Epoll tags for the two descriptors that are not connections. Connection ids start at 2
// (`nextId`), so one 64-bit tag tells all three kinds apart.
constexpr uint64_t kListenId = 0, kWakeId = 1;
constexpr std::size_t kDrainBytes = 256u << 10;  // read and dropped after a refusal, at most
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr int kWriteSeconds = 10;  // for an answer, plus its size at the minimum rate

// The library's request processing, reached through its protected entry point.
class Router : public httplib::Server {
  public:
    // Serves the request in `strm`; true when the connection may stay open.
    bool Serve(httplib::Stream& strm) {
        bool closed = false;
        // `false` leaves the library free to keep the connection alive; `closed` comes back true
        // when the request or its answer asked for an end. Both results must be good for the
        // socket to be used again.
        const bool ok = process_request(strm, false, closed, nullptr);
        return ok && !closed;
    }
};

// One whole request in memory in, the answer out.
class BufferStream final : public httplib::Stream {
  public:
    // Keeps references, not copies: the request, the answer and the two addresses must outlive the
    // stream. Work() ensures this by ending the stream's scope before it frees the request.
    BufferStream(const std::string& in, std::string& out, const std::string& ip, int port,
                 const std::string& localIp, int localPort)
        : in_(in), out_(out), ip_(ip), localIp_(localIp), port_(port), localPort_(localPort) {}
    bool is_readable() const override { return at_ < in_.size(); }
    bool is_writable() const override { return true; }
    // Gives 0 once the input is used up, which the library takes as the end of the stream; no call
    // waits for more bytes.
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, in_.size() - at_);
        std::memcpy(ptr, in_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = ip_;
        port = port_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = localIp_;
        port = localPort_;
    }
    // There is no descriptor behind this stream, so a handler can't reach the real socket, which
    // stays with the loop thread.
    socket_t socket() const override { return INVALID_SOCKET; }

  private:
    const std::string& in_;
    std::string& out_;
    const std::string &ip_, &localIp_;
    int port_, localPort_;
    std::size_t at_ = 0;
};

// Covers the statuses that the front itself refuses with; 503 falls to the default. A new refusal
// status needs its own case, or it goes out with the words of a 503.
const char* Reason(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        default:
            return "Service Unavailable";
    }
}

std::string Refusal(int status, const std::string& why) {
    // Built through the JSON library so that quotes in `why` are escaped; Content-Length is then
    // taken from the finished text.
    const std::string body = nlohmann::json{{"error", why}}.dump();
    std::string out =
        "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n";
    if (status == 503) out += "Retry-After: 5\r\n";
    return out + "\r\n" + body;
}

// Compares without regard to case, as header names require. The sizes are compared first because
// std::equal would read past the end of a shorter `b`.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces and tabs only, the blanks HTTP allows around a header value.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// What the front needs of a request's head (request line and headers, through the blank line).
struct Head {
    // Told apart from `length` being 0, since a POST with "Content-Length: 0" is accepted and one
    // with no length gets 411.
    bool hasLength = false;
    std::size_t length = 0;
    // Offset from the start of the head, with the size including its CRLF, so that Examine() can
    // cut the line out of the buffer.
    std::size_t expectAt = std::string::npos, expectSize = 0;  // the Expect: 100-continue line
};

struct Problem {
    int status = 0;
    std::string why;
};

// Checks the head; `status` 0 when the request may go on. Line ends must be CRLF throughout, so
// that the library reads the same headers as this check does.
Problem ParseHead(std::string_view head, std::size_t maxBody, Head& out) {
    // A CR must be followed by LF and an LF preceded by CR; a NUL is refused too. After this pass,
    // searching for CRLF finds every line end there is.
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '\0' || (c == '\r' && (i + 1 >= head.size() || head[i + 1] != '\n')) ||
            (c == '\n' && (i == 0 || head[i - 1] != '\r')))
            return {400, "the request's head is malformed"};
    }
    // The caller passes a head that ends in a blank line, so this search and the one in the loop
    // below always find a CRLF.
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::string_view method = requestLine.substr(0, requestLine.find(' '));
    const bool needsLength = method == "POST" || method == "PUT" || method == "PATCH";
    std::size_t at = lineEnd + 2;
    while (at < head.size()) {
        const std::size_t end = head.find("\r\n", at);
        const std::string_view line = head.substr(at, end - at);
        const std::size_t lineAt = at;
        at = end + 2;
        if (line.empty()) break;
        // A blank before the colon is refused, which also rules out folded headers: a continuation
        // line starts with a blank, so it fails here whether or not it holds a colon.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0 ||
            line.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
            return {400, "the request's head is malformed"};
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (SameText(name, "Transfer-Encoding"))
            return {501, "no Transfer-Encoding is taken: send the body with a Content-Length"};
        if (SameText(name, "Content-Encoding"))
            return {415, "no Content-Encoding is taken: send the body as it is"};
        // Digits only, so signs and lists such as "5, 5" are refused. At most 18 digits keeps the
        // value under 10^18, which std::stoull can hold without throwing. A repeated header is
        // accepted when both values are equal.
        if (SameText(name, "Content-Length")) {
            if (value.empty() || value.size() > 18 ||
                value.find_first_not_of("0123456789") != std::string_view::npos)
                return {400, "the Content-Length is not a number"};
            const std::size_t length = std::stoull(std::string(value));
            if (out.hasLength && length != out.length)
                return {400, "the request has two different Content-Lengths"};
            out.hasLength = true;
            out.length = length;
        } else if (SameText(name, "Expect")) {
            if (!SameText(value, "100-continue"))
                return {400, "only Expect: 100-continue is understood"};
            out.expectAt = lineAt;
            out.expectSize = line.size() + 2;
        }
    }
    // Judged after all the headers are read, since the length may stand on any line. A method
    // outside the three may still carry a length, and the limit below holds for it as well.
    if (needsLength && !out.hasLength) return {411, "a request body needs a Content-Length"};
    if (out.length > maxBody)
        return {413, "the body is larger than " + std::to_string(maxBody) + " bytes"};
    return {};
}

// Writes an address as numeric text, with no name lookup that could stall the loop. Also used for
// the server's own addresses; on failure the text is empty and `port` is left as it was.
std::string PeerText(const sockaddr_storage& a, int& port) {
    char host[NI_MAXHOST] = "", serv[NI_MAXSERV] = "";
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&a), sizeof a, host, sizeof host, serv,
                    sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "";
    port = std::atoi(serv);
    return host;
}

}  // namespace

struct HttpFront::Loop {
    // The usual round is Head, Body, Busy, Write and back to Head; Body is skipped when the whole
    // request is already buffered. A refusal goes through Write to Drain and then closes. In Busy
    // the connection has no deadline and asks for no events.
    enum class State { Head, Body, Busy, Write, Drain };
    struct Conn {
        int fd = -1;
        std::string prefix, ip, localIp;
        int port = 0, localPort = 0;
        State state = State::Head;
        std::string in;            // bytes read and not yet served
        std::size_t need = 0;      // in Body: bytes of the head and body; in Drain: dropped
        // Nonzero only while the body is awaited: Dispatch() hands the amount to the job, so
        // Close() can't subtract it a second time.
        std::size_t reserved = 0;  // body bytes counted in `inFlight`
        std::string out;           // the answer being written
        std::size_t outAt = 0;
        bool keepOpen = false;  // after the answer, wait for another request
        bool refused = false;   // the answer is a refusal: drain, then close
        Clock::time_point deadline = Clock::time_point::max();
        // The mask last given to epoll. It must match what is registered, because SetEvents()
        // skips the system call when they are equal.
        uint32_t events = 0;
    };
    // Everything a worker needs, by value: the connection may be closed while the handler runs, so
    // a job carries its id and no pointer to it.
    struct Job {
        uint64_t id;
        std::string request, ip, localIp;
        int port, localPort;
        std::size_t reserved;
    };
    // Carries `reserved` back so that the loop, the only thread that touches `inFlight`, can
    // release it.
    struct Done {
        uint64_t id;
        std::string answer;
        bool keepOpen;
        std::size_t reserved;
    };

    Loop(HttpFront& owner, const FrontLimits& limits) : owner(owner), limits(limits) {
        epollFd = epoll_create1(EPOLL_CLOEXEC);
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // Held open only to be given up: closing it frees one descriptor when accept has run out
        // of them.
        spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        epoll_event ev{EPOLLIN, {}};
        ev.data.u64 = kWakeId;
        epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &ev);
        maxConnections = limits.maxConnections;
        if (maxConnections <= 0) {
            rlimit files{};
            getrlimit(RLIMIT_NOFILE, &files);
            // With a limit of 1024 and a reserve of 64 this gives 960. An unlimited setting is
            // first cut to 1048576, which keeps the subtraction within range, and the result is
            // then held between 4 and 65536.
            const long room = static_cast<long>(std::min<rlim_t>(files.rlim_cur, 1u << 20)) -
                              limits.reserveDescriptors;
            maxConnections = static_cast<int>(std::clamp<long>(room, 4, 1 << 16));
        }
        // Started last, when the descriptors and the other members are ready, because a worker may
        // use them at once.
        for (int i = 0; i < std::max(1, limits.threads); ++i)
            workers.emplace_back([this] { Work(); });
    }

    ~Loop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // The workers are joined before any descriptor is closed, since a worker finishing its job
        // still writes to `wakeFd`. Jobs still queued are dropped, and a handler already running
        // is waited for.
        wake.notify_all();
        for (auto& t : workers) t.join();
        for (auto& [id, c] : conns) close(c.fd);
        for (int fd : {listenFd, epollFd, wakeFd, spareFd})
            if (fd >= 0) close(fd);
    }

    int Bind(const std::string& host, int port) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
        int bound = -1;
        // The first address that can be bound and listened on wins, so there is one listening
        // socket even when the host resolves to several addresses.
        for (addrinfo* a = found; a && bound < 0; a = a->ai_next) {
            const int fd = socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) continue;
            const int one = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            sockaddr_storage local{};
            socklen_t len = sizeof local;
            if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 1024) != 0 ||
                getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) {
                close(fd);
                continue;
            }
            // Reads the port back from the socket, so a request for port 0 returns the one the
            // system picked.
            PeerText(local, bound);
            listenFd = fd;
        }
        freeaddrinfo(found);
        if (listenFd < 0) return -1;
        epoll_event ev{EPOLLIN, {}};
        ev.data.u64 = kListenId;
        epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &ev);
        return bound;
    }

    void Run() {
        epoll_event events[256];
        while (!stopRequested.load()) {
            int timeout = 1000;
            const auto now = Clock::now();
            if (!deadlines.empty())
                timeout = static_cast<int>(std::clamp<int64_t>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadlines.begin()->first -
                                                                          now)
                            .count() +
                        1,
                    0, 1000));
            const int n = epoll_wait(epollFd, events, 256, timeout);
            for (int i = 0; i < n; ++i) {
                const uint64_t id = events[i].data.u64;
                if (id == kListenId)
                    Accept();
                else if (id == kWakeId)
                    Finished();
                else
                    OnEvent(id, events[i].events);
            }
            // Runs after the events, so bytes that arrived in this round count before their
            // connection is judged too slow.
            Expire(Clock::now());
            if (listenPaused && Clock::now() >= resumeListen) {
                listenPaused = false;
                epoll_event ev{EPOLLIN, {}};
                ev.data.u64 = kListenId;
                epoll_ctl(epollFd, EPOLL_CTL_MOD, listenFd, &ev);
            }
        }
    }

    void Stop() {
        // The flag is set before the wake is written, so the loop sees it when epoll_wait returns.
        // Nothing clears it: a later Run() returns at once.
        stopRequested = true;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
    }

    // Reads the status from the answer's own text: in "HTTP/1.1 200 OK" the number starts at
    // offset 9. Text that doesn't begin this way is not counted.
    void Count(const std::string& answer) {
        const int status = answer.rfind("HTTP/1.", 0) == 0 && answer.size() > 12
                               ? std::atoi(answer.c_str() + 9)
                               : 0;
        if (status >= 100 && status < 600) ++owner.statuses_[static_cast<std::size_t>(status)];
    }

    // A connection past a cap: told so at once (best effort) and closed.
    void TurnAway(int fd, const std::string& why) {
        const std::string answer = Refusal(503, why);
        Count(answer);
        // A single attempt that never waits, because a client that is not reading must not hold up
        // the loop.
        [[maybe_unused]] const ssize_t n =
            send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        close(fd);
        ++owner.refused_;
    }

    void Accept() {
        for (;;) {
            sockaddr_storage peer{};
            socklen_t len = sizeof peer;
            const int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno == EMFILE || errno == ENFILE) {
                    // Out of descriptors: the spare one lets the connection hear why.
                    if (spareFd >= 0) {
                        close(spareFd);
                        const int late = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                        if (late >= 0) TurnAway(late, "the server is out of resources");
                        spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
                    }
                    // The listener is polled by level, so a connection still waiting would wake
                    // the loop again at once while descriptors are short. Its events are switched
                    // off for 100 ms, and Run() turns them back on.
                    listenPaused = true;
                    resumeListen = Clock::now() + std::chrono::milliseconds(100);
                    epoll_event ev{0, {}};
                    ev.data.u64 = kListenId;
                    epoll_ctl(epollFd, EPOLL_CTL_MOD, listenFd, &ev);
                }
                return;
            }
            std::string prefix = AddressPrefix(reinterpret_cast<const sockaddr*>(&peer));
            // Tested before the prefix map is touched, so a connection turned away for the total
            // adds no entry there.
            if (static_cast<int>(conns.size()) >= maxConnections) {
                TurnAway(fd, "the server has too many connections");
                continue;
            }
            int& fromPrefix = perPrefix[prefix];
            if (fromPrefix >= limits.perPrefix) {
                TurnAway(fd, "too many connections from this network");
                continue;
            }
            // Counted only once the connection is accepted for good; Close() takes it off again
            // and drops the entry at zero, so the map holds only networks with open connections.
            ++fromPrefix;
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            const uint64_t id = nextId++;
            Conn& c = conns[id];
            c.fd = fd;
            c.prefix = std::move(prefix);
            c.ip = PeerText(peer, c.port);
            sockaddr_storage local{};
            len = sizeof local;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0)
                c.localIp = PeerText(local, c.localPort);
            epoll_event ev{EPOLLIN, {}};
            ev.data.u64 = id;
            epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev);
            c.events = EPOLLIN;
            SetDeadline(id, c, Clock::now() + std::chrono::seconds(limits.headerSeconds));
            ++owner.open_;
        }
    }

    // Keeps `c.deadline` and the ordered set in step. `max()` means no deadline and is never
    // stored; the old entry is erased by its exact time and id, so the field must not be changed
    // anywhere else.
    void SetDeadline(uint64_t id, Conn& c, Clock::time_point t) {
        if (c.deadline != Clock::time_point::max()) deadlines.erase({c.deadline, id});
        c.deadline = t;
        if (t != Clock::time_point::max()) deadlines.insert({t, id});
    }

    void SetEvents(uint64_t id, Conn& c, uint32_t events) {
        if (c.events == events) return;
        epoll_event ev{events, {}};
        ev.data.u64 = id;
        epoll_ctl(epollFd, EPOLL_CTL_MOD, c.fd, &ev);
        c.events = events;
    }

    // The one way a registered connection ends while the loop runs, giving back its deadline, body
    // bytes and prefix count. It destroys the Conn, so a caller holding a reference must return
    // without using it again.
    void Close(uint64_t id) {
        auto it = conns.find(id);
        if (it == conns.end()) return;
        Conn& c = it->second;
        SetDeadline(id, c, Clock::time_point::max());
        epoll_ctl(epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
        close(c.fd);
        inFlight -= c.reserved;
        if (auto p = perPrefix.find(c.prefix); p != perPrefix.end() && --p->second <= 0)
            perPrefix.erase(p);
        conns.erase(it);
        --owner.open_;
    }

    void Refuse(uint64_t id, Conn& c, int status, const std::string& why) {
        // Gives the body's share back now rather than at Close(), so a client slow to read its
        // refusal doesn't keep others from being served.
        inFlight -= c.reserved;
        c.reserved = 0;
        c.refused = true;
        c.keepOpen = false;
        StartWrite(id, c, Refusal(status, why));
    }

    void StartWrite(uint64_t id, Conn& c, std::string answer) {
        Count(answer);
        c.state = State::Write;
        c.out = std::move(answer);
        c.outAt = 0;
        // One deadline for the whole answer, not renewed as bytes go out. At 32 KiB a second, an
        // answer of 1 MiB gets 10 + 32 = 42 seconds; one under 32 KiB gets the plain 10.
        SetDeadline(
            id, c,
            Clock::now() + std::chrono::seconds(kWriteSeconds) +
                std::chrono::seconds(c.out.size() / std::max<std::size_t>(1, limits.minBodyRate)));
        SetEvents(id, c, EPOLLOUT);
        // Tried at once, without waiting for epoll, as a short answer usually fits the socket's
        // buffer. The connection may be gone when this returns.
        Write(id, c);
    }

    void Write(uint64_t id, Conn& c) {
        while (c.outAt < c.out.size()) {
            const ssize_t n = send(c.fd, c.out.data() + c.outAt, c.out.size() - c.outAt,
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            // The socket's buffer is full: `outAt` keeps the place, and the next EPOLLOUT
            // continues from there.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) return Close(id);
            c.outAt += static_cast<std::size_t>(n);
        }
        // Swapped with an empty string rather than cleared, so that the memory of a large answer
        // is released while the connection idles.
        std::string().swap(c.out);
        if (c.refused) {
            // The client may still be sending: read a little more and drop it, so that closing
            // does not reset the connection before the refusal is read.
            shutdown(c.fd, SHUT_WR);
            c.state = State::Drain;
            c.need = 0;
            std::string().swap(c.in);
            SetDeadline(id, c, Clock::now() + kDrainTime);
            SetEvents(id, c, EPOLLIN);
            return;
        }
        if (!c.keepOpen) return Close(id);
        c.state = State::Head;
        SetDeadline(id, c, Clock::now() + std::chrono::seconds(limits.headerSeconds));
        SetEvents(id, c, EPOLLIN);
        // The next request may already be in the buffer, read along with the last one. No socket
        // event would announce those bytes, so they must be examined here.
        if (!c.in.empty()) Examine(id, c);
    }

    void OnEvent(uint64_t id, uint32_t events) {
        auto it = conns.find(id);
        // An earlier event in the same batch may have closed this connection. Ids are not reused,
        // so a stale event finds nothing rather than a newer connection.
        if (it == conns.end()) return;
        Conn& c = it->second;
        // Epoll reports these two even when no events are asked for, so a connection can close
        // while its job is still running; Finished() allows for that.
        if (events & (EPOLLERR | EPOLLHUP)) return Close(id);
        if (c.state == State::Write && (events & EPOLLOUT)) return Write(id, c);
        if (events & EPOLLIN) Read(id, c);
    }

    void Read(uint64_t id, Conn& c) {
        char buf[16384];
        std::size_t want = sizeof buf;
        if (c.state == State::Head) {
            if (c.in.size() >= limits.maxHeader + 4) return Examine(id, c);
            // Reads at most four bytes past the header limit, which bounds the buffer and is still
            // enough for Examine() to tell that the head is too long.
            want = std::min(want, limits.maxHeader + 4 - c.in.size());
        }
        // Stops exactly at the body's end; whatever follows stays in the socket until the next
        // head is read.
        if (c.state == State::Body) want = std::min(want, c.need - c.in.size());
        if (c.state != State::Head && c.state != State::Body && c.state != State::Drain) return;
        ssize_t n;
        do {
            n = recv(c.fd, buf, want, 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // Zero means that the client has ended its side; a half-sent request is dropped without an
        // answer.
        if (n <= 0) return Close(id);
        if (c.state == State::Drain) {
            c.need += static_cast<std::size_t>(n);
            if (c.need > kDrainBytes) Close(id);
            return;
        }
        c.in.append(buf, static_cast<std::size_t>(n));
        if (c.state == State::Head)
            Examine(id, c);
        else if (c.in.size() >= c.need)
            Dispatch(id, c);
    }

    // A head in `in`: checked, and the body awaited or the request served.
    void Examine(uint64_t id, Conn& c) {
        const std::size_t end = c.in.find("\r\n\r\n");
        // The blank line counts towards the limit: with 8192, a head whose last byte is the 8192nd
        // passes and one byte more is refused. While the end is missing and the buffer is within
        // the limit, the connection waits on under its first deadline.
        if (end == std::string::npos || end + 4 > limits.maxHeader) {
            if (c.in.size() > limits.maxHeader || end != std::string::npos)
                Refuse(id, c, 431,
                       "the request's headers are longer than " + std::to_string(limits.maxHeader) +
                           " bytes");
            return;
        }
        std::size_t headSize = end + 4;
        Head head;
        Problem problem =
            ParseHead(std::string_view(c.in).substr(0, headSize), limits.maxBody, head);
        if (problem.status) return Refuse(id, c, problem.status, problem.why);
        // Checked before any of the body is awaited. A request without a body passes even when the
        // budget is spent, so simple reads go on being served under load.
        if (head.length > 0 && inFlight + head.length > limits.bodiesInFlight)
            return Refuse(id, c, 503, "the server is busy: send it again later");
        if (head.expectAt != std::string::npos) {
            // Answered here, so the library's own answer to it is not sent after ours.
            c.in.erase(head.expectAt, head.expectSize);
            // The body now starts earlier, so the head's size must shrink with it. A 200-byte head
            // with the 22-byte line "Expect: 100-continue" becomes 178, and with a length of 1000
            // `need` is 1178.
            headSize -= head.expectSize;
            static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] const ssize_t n =
                send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        c.reserved = head.length;
        inFlight += head.length;
        c.need = headSize + head.length;
        if (c.in.size() >= c.need) return Dispatch(id, c);
        c.state = State::Body;
        // Replaces the header deadline. At the default limits a 4 MiB body gets 5 + 128 = 133
        // seconds. The product can't overflow at such sizes, as ParseHead() has already held the
        // length to `maxBody`.
        SetDeadline(id, c,
                    Clock::now() + std::chrono::seconds(limits.bodyGraceSeconds) +
                        std::chrono::milliseconds(head.length * 1000 /
                                                  std::max<std::size_t>(1, limits.minBodyRate)));
    }

    void Dispatch(uint64_t id, Conn& c) {
        Job job{id, {}, c.ip, c.localIp, c.port, c.localPort, c.reserved};
        // When the buffer holds exactly one request it is moved, sparing a copy of the body;
        // otherwise the bytes past `need` belong to the next request and stay.
        if (c.in.size() == c.need) {
            job.request = std::move(c.in);
            c.in.clear();
        } else {
            job.request = c.in.substr(0, c.need);
            c.in.erase(0, c.need);
        }
        c.reserved = 0;
        c.state = State::Busy;
        SetDeadline(id, c, Clock::time_point::max());
        // With no interest in input, a client that keeps sending can't wake the loop again and
        // again or grow the buffer while its request is being handled.
        SetEvents(id, c, 0);
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                // Stopping comes before queued jobs, so shutdown waits only for handlers already
                // running.
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            Done done{job.id, {}, false, job.reserved};
            {
                BufferStream stream(job.request, done.answer, job.ip, job.port, job.localIp,
                                    job.localPort);
                // Runs outside the lock, so handlers run side by side on the one router and may
                // block without holding up the loop or the other workers.
                done.keepOpen = router.Serve(stream);
            }
            // Freed before the result is queued, so that `inFlight` falls only after the body's
            // memory is really gone.
            std::string().swap(job.request);
            {
                std::lock_guard lock(mutex);
                finished.push_back(std::move(done));
            }
            // Written after the push, so the loop finds the result when it wakes. Several writes
            // may add up into one wake, which is enough because Finished() takes the whole queue.
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
        }
    }

    void Finished() {
        uint64_t count = 0;
        // The counter is reset before the queue is taken. In the other order, a result pushed
        // between the two steps would have its wake swallowed and would sit until another one
        // came.
        [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
        std::deque<Done> done;
        {
            std::lock_guard lock(mutex);
            done.swap(finished);
        }
        for (auto& d : done) {
            // Released before the lookup, because the bytes were held for the job and must be
            // given back even if the client has left.
            inFlight -= d.reserved;
            auto it = conns.find(d.id);
            if (it == conns.end()) continue;
            it->second.keepOpen = d.keepOpen;
            StartWrite(d.id, it->second, std::move(d.answer));
        }
    }

    void Expire(Clock::time_point now) {
        while (!deadlines.empty() && deadlines.begin()->first <= now) {
            const uint64_t id = deadlines.begin()->second;
            auto it = conns.find(id);
            if (it == conns.end()) {
                deadlines.erase(deadlines.begin());
                continue;
            }
            Conn& c = it->second;
            // Taken out of the set first, so the loop moves on; Refuse() then sets a new deadline
            // for writing the refusal.
            SetDeadline(id, c, Clock::time_point::max());
            // Only a request that was begun is answered with 408. An idle connection with nothing
            // buffered is closed silently, as is one too slow in taking its answer or still
            // draining.
            if (c.state == State::Head && !c.in.empty())
                Refuse(id, c, 408, "the request's headers came too slowly");
            else if (c.state == State::Body)
                Refuse(id, c, 408, "the request's body came too slowly");
            else
                Close(id);
        }
    }

    HttpFront& owner;
    const FrontLimits& limits;
    Router router;
    int listenFd = -1, epollFd = -1, wakeFd = -1, spareFd = -1;
    int maxConnections = 0;
    bool listenPaused = false;
    Clock::time_point resumeListen;
    uint64_t nextId = 2;
    std::unordered_map<uint64_t, Conn> conns;
    std::set<std::pair<Clock::time_point, uint64_t>> deadlines;
    std::unordered_map<std::string, int> perPrefix;
    // Body bytes promised to waiting connections, queued or running jobs and results not yet
    // collected. Each share has one holder at a time and is subtracted once.
    std::size_t inFlight = 0;
    std::atomic<bool> stopRequested{false};

    // Guards `jobs`, `finished` and `stopping`. The maps, the deadlines and `inFlight` have no
    // lock because only the loop thread uses them while it runs.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<Done> finished;
    bool stopping = false;
    std::vector<std::thread> workers;
};

// The loop keeps a reference to `limits_`, not to the argument, so that member must stay declared
// before `loop_`. The library is given the same body limit as the front.
HttpFront::HttpFront(FrontLimits limits)
    : limits_(limits), loop_(std::make_unique<Loop>(*this, limits_)) {
    loop_->router.set_payload_max_length(limits_.maxBody);
}

// Defined here, where Loop is a complete type, as the unique_ptr needs in order to delete it.
HttpFront::~HttpFront() = default;

httplib::Server& HttpFront::routes() { return loop_->router; }
int HttpFront::Bind(const std::string& host, int port) { return loop_->Bind(host, port); }
void HttpFront::Listen() { loop_->Run(); }
void HttpFront::Stop() { loop_->Stop(); }

}  // namespace hop::server
