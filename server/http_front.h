#pragma once
// The board's HTTP transport: an accept front of our own ahead of the HTTP library's routing.
//
// Why a front of our own: the library serves each open connection on a thread of its own, resets
// its read timeout at every byte, and reads (and inflates) a body before any hook can refuse it,
// so a few dozen slow or idle connections from one address stall every request. Its routing,
// request parsing and answers are sound, and the board's handlers are written against them. So
// one thread owns every socket here (epoll, non-blocking) and holds a connection only in memory
// until its request is whole and within limits; only then does a worker thread hand the buffered
// bytes to the library's own request processing, and the answer goes back through the front.
// Chosen over an asynchronous server (a second request model the handlers would be rewritten
// for) and over a library with per-address limits only (exact addresses, an idle timeout reset by
// every byte).
//
// Limits, all applied before a body byte is used:
//   - open connections per address prefix (IPv4 /24, IPv6 /56) and in total (the total is kept
//     within the descriptor limit, leaving a reserve for checks and the database); a connection
//     past a cap gets 503 with Retry-After and is closed;
//   - request line and headers within `maxHeader` bytes, whole within `headerSeconds` of the
//     connection opening or of the previous answer (one deadline, not reset by each byte);
//   - a POST must give one Content-Length within `maxBody`; any Transfer-Encoding or
//     Content-Encoding is refused;
//   - the body must arrive by `bodyGraceSeconds` + length / `minBodyRate`;
//   - bodies held at once within `bodiesInFlight` bytes (503 past it).
// Refusals are JSON {"error": ...} with Connection: close.
//
// Threads: Listen() runs the loop on the calling thread; `threads` workers run the handlers
// (they may block, e.g. on a check). Stop() may be called from any thread.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace hop::server {

struct FrontLimits {
    std::size_t maxBody = 4u << 20;          // bytes of a request body
    std::size_t maxHeader = 8192;            // bytes of the request line and headers
    int headerSeconds = 10;                  // for a request's headers, whole
    int bodyGraceSeconds = 5;                // added to a body's time at the minimum rate
    std::size_t minBodyRate = 32u << 10;     // bytes a second
    int perPrefix = 32;                      // open connections per address prefix
    int maxConnections = 0;                  // 0: what the descriptor limit allows
    int reserveDescriptors = 64;             // kept free of connections
    std::size_t bodiesInFlight = 64u << 20;  // bytes of bodies held at once
    int threads = 8;                         // handler threads
};

class HttpFront {
  public:
    explicit HttpFront(FrontLimits limits);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Where the handlers are registered (the library's routing, error and pre-routing hooks).
    httplib::Server& routes();
    // Binds `host`:`port` (0: any free port); the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop().
    void Listen();
    void Stop();
    // Open connections now, and the connections refused at a cap since the start.
    int openConnections() const { return open_.load(); }
    long refusedConnections() const { return refused_.load(); }
    // Answers sent since the start with each status (100-599), the front's refusals included.
    long answered(int status) const {
        return status >= 100 && status < 600 ? statuses_[static_cast<std::size_t>(status)].load()
                                             : 0;
    }

  private:
    struct Loop;
    FrontLimits limits_;
    std::unique_ptr<Loop> loop_;
    std::atomic<int> open_{0};
    std::atomic<long> refused_{0};
    std::array<std::atomic<long>, 600> statuses_{};
};

}  // namespace hop::server
