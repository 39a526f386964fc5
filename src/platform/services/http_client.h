#pragma once
/// \file
/// A client for one HTTP server, through the HTTP client module (http_module_abi.h), which is
/// loaded the first time a client is made: next to the executable (the build tree), in
/// ../lib/hopball beside it (an installed game), or where the game's build put it (SetBuiltModule).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hop {

class HttpClient {
  public:
    struct Reply {
        int status = 0;
        std::string body;
    };
    struct Timeouts {
        int connectSeconds = 2, readSeconds = 60, writeSeconds = 10;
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

    /// Nothing when no reply came (the server is not reachable).
    std::optional<Reply> Get(const std::string& path);
    std::optional<Reply> Post(const std::string& path, const std::string& body,
                              const std::string& contentType);

  private:
    explicit HttpClient(void* handle) : handle_(handle) {}
    std::optional<Reply> Send(const char* method, const std::string& path, const std::string& body,
                              const char* contentType);
    void* handle_;
};

}  // namespace hop
