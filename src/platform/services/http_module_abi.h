#pragma once
/// \file
/// The C interface of the HTTP client module (loadable/http_module.cpp, built as libhop_http.so).
/// The game loads the module when it first talks to a board server, so the HTTP and TLS libraries
/// behind it are not mapped and initialised at every start.
#include <cstddef>

extern "C" {
/// A client for one server ("http://host:port"), with its connect, read and write timeouts in
/// seconds. Null when the address is not one the client can use.
using HopHttpOpenFn = void* (*)(const char* url, int connectSeconds, int readSeconds,
                                int writeSeconds);
/// Sends one request ("GET" or "POST"; a POST carries `body` of `bodySize` bytes as
/// `contentType`). Returns 1 with the status and a reply body the caller frees with the module's
/// free function, or 0 when no reply came (the server is not reachable, or its reply body is
/// longer than `maxReply` bytes). Replies are taken as sent: never decompressed, no redirect
/// followed.
using HopHttpRequestFn = int (*)(void* client, const char* method, const char* path,
                                 const char* body, std::size_t bodySize, const char* contentType,
                                 std::size_t maxReply, int* status, char** reply,
                                 std::size_t* replySize);
/// Frees a reply body the request function returned.
using HopHttpFreeFn = void (*)(char* reply);
/// Ends a client made by the open function.
using HopHttpCloseFn = void (*)(void* client);
}
