// The HTTP client module: the HTTP library behind the C interface of http_module_abi.h.
#include <sys/socket.h>

// A server that closes the connection while a request is being sent must fail that request, not
// end the game with SIGPIPE (the library sends with no flags unless told).
#define CPPHTTPLIB_SEND_FLAGS MSG_NOSIGNAL
#include <httplib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "hop/platform/services/http_module_abi.h"

extern "C" {

__attribute__((visibility("default"))) void* hop_http_open(const char* url, int connectSeconds,
                                                           int readSeconds, int writeSeconds) {
    try {
        auto* http = new httplib::Client(url);
        http->set_connection_timeout(connectSeconds, 0);
        http->set_read_timeout(readSeconds, 0);
        http->set_write_timeout(writeSeconds, 0);
        // A reply is read as sent and within its cap: a small compressed body must not inflate
        // to gigabytes, and a redirect is the caller's to judge. Certificates are checked.
        http->set_decompress(false);
        http->set_follow_location(false);
        http->enable_server_certificate_verification(true);
        return http;
    } catch (...) {
        return nullptr;
    }
}

__attribute__((visibility("default"))) int hop_http_request(void* client, const char* method,
                                                            const char* path, const char* body,
                                                            std::size_t bodySize,
                                                            const char* contentType,
                                                            std::size_t maxReply, int* status,
                                                            char** reply, std::size_t* replySize) {
    try {
        auto* http = static_cast<httplib::Client*>(client);
        httplib::Request req;
        req.method = std::strcmp(method, "POST") == 0 ? "POST" : "GET";
        req.path = path;
        if (req.method == "POST") {
            req.body.assign(body, bodySize);
            req.set_header("Content-Type", contentType);
        }
        // The body as it arrives, given up past the cap.
        std::string got;
        req.content_receiver = [&](const char* data, std::size_t size, uint64_t, uint64_t) {
            if (size > maxReply - got.size()) return false;
            got.append(data, size);
            return true;
        };
        auto res = http->send(req);
        if (!res) return 0;
        char* out = static_cast<char*>(std::malloc(got.size() + 1));
        if (!out) return 0;
        std::memcpy(out, got.data(), got.size());
        out[got.size()] = '\0';
        *status = res->status;
        *reply = out;
        *replySize = got.size();
        return 1;
    } catch (...) {
        return 0;
    }
}

// Replies come from this module's malloc, so they go back to the same allocator here.
__attribute__((visibility("default"))) void hop_http_free(char* reply) { std::free(reply); }

__attribute__((visibility("default"))) void hop_http_close(void* client) {
    delete static_cast<httplib::Client*>(client);
}
}
