#pragma once
/// \file
/// A client for one HTTP server, through the HTTP client module (http_module_abi.h), which is
/// loaded the first time a client is made: next to the executable (the build tree), in
/// ../lib/hopball beside it (an installed game), or where the game's build put it
/// (SetBuiltModule) when the executable runs from inside that build tree. A module file that
/// another user owns, or that its group or others may write (or whose directory they may), is
/// never loaded: it is code the game would run.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hop {

/// A client for one server (see the file's description); not for use from two threads at once.
class HttpClient {
  public:
    /// A reply that came.
    struct Reply {
        /// The HTTP status code.
        int status = 0;
        /// The reply body, as sent.
        std::string body;
    };
    /// How long to wait, in seconds, to connect, for a reply, and to send.
    struct Timeouts {
        /// The three timeouts.
        ///@{
        int connectSeconds = 2, readSeconds = 60, writeSeconds = 10;
        ///@}
    };

    /// Null, with the reason in `why`, when the module does not load or the address is unusable.
    static std::unique_ptr<HttpClient> Connect(const std::string& url, Timeouts timeouts,
                                               std::string* why = nullptr);
    /// Whether the module loads (it is looked for once per process).
    static bool Available(std::string* why = nullptr);
    /// The module as the game's build made it, tried last; call before the first client is made.
    static void SetBuiltModule(std::filesystem::path file);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// A board's answers (its reads, a run's verdict) are small: a longer one is not a board's.
    static constexpr std::size_t kMaxReply = 64u << 10;
    /// Nothing when no reply came (the server is not reachable, or its reply is longer than
    /// `maxReply` bytes). Replies are taken as sent: no decompression, no redirect followed.
    std::optional<Reply> Get(const std::string& path, std::size_t maxReply = kMaxReply);
    /// The same for a POST of `body` as `contentType`.
    std::optional<Reply> Post(const std::string& path, const std::string& body,
                              const std::string& contentType, std::size_t maxReply = kMaxReply);

  private:
    explicit HttpClient(void* handle) : handle_(handle) {}
    std::optional<Reply> Send(const char* method, const std::string& path, const std::string& body,
                              const char* contentType, std::size_t maxReply);
    void* handle_;
};

}  // namespace hop
