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
        return http;
    } catch (...) {
        return nullptr;
    }
}

__attribute__((visibility("default"))) int hop_http_request(void* client, const char* method,
                                                            const char* path, const char* body,
                                                            std::size_t bodySize,
                                                            const char* contentType, int* status,
                                                            char** reply, std::size_t* replySize) {
    try {
        auto* http = static_cast<httplib::Client*>(client);
        auto res = std::strcmp(method, "POST") == 0
                       ? http->Post(path, std::string(body, bodySize), contentType)
                       : http->Get(path);
        if (!res) return 0;
        char* out = static_cast<char*>(std::malloc(res->body.size() + 1));
        if (!out) return 0;
        std::memcpy(out, res->body.data(), res->body.size());
        out[res->body.size()] = '\0';
        *status = res->status;
        *reply = out;
        *replySize = res->body.size();
        return 1;
    } catch (...) {
        return 0;
    }
}

__attribute__((visibility("default"))) void hop_http_free(char* reply) { std::free(reply); }

__attribute__((visibility("default"))) void hop_http_close(void* client) {
    delete static_cast<httplib::Client*>(client);
}
}
