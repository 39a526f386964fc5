/*
 * Finds a shared library at run time, checks who may write it, loads it and sends HTTP requests
 * through its four functions. The first call that needs the module runs the search, and its
 * outcome, good or bad, serves the whole process. Connect gets a handle from the module, Get and
 * Post both go through Send with it, and the destructor closes it.
 */
#include "hop/platform/services/http_client.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "hop/platform/services/http_module_abi.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

// Either all four functions are set and `error` is empty, or all are null and `error` says why, so
// testing `open` alone is enough.
struct Module {
    HopHttpOpenFn open = nullptr;
    HopHttpRequestFn request = nullptr;
    HopHttpFreeFn free = nullptr;
    HopHttpCloseFn close = nullptr;
    std::string error;  // why it did not load
};

// The search reads this once, so a path set after it has no effect.
fs::path& BuiltModule() {
    static fs::path p;
    return p;
}

// In order of preference, as the first that loads wins. For /opt/hop/bin/game:
// /opt/hop/bin/libhop_http.so, then /opt/hop/lib/hopball/libhop_http.so.
std::vector<fs::path> Candidates() {
    std::vector<fs::path> out;
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        out.push_back(exe.parent_path() / "libhop_http.so");
        out.push_back(exe.parent_path().parent_path() / "lib" / "hopball" / "libhop_http.so");
    }
    // The build's own path only for a program of that build (a copied binary must not load
    // what a build directory holds).
    const fs::path built = BuiltModule().parent_path();
    // Compares whole path components: a module in /src/build matches /src/build/bin/game but not
    // /src/build2/game.
    if (!BuiltModule().empty() && !ec &&
        std::mismatch(built.begin(), built.end(), exe.begin(), exe.end()).first == built.end())
        out.push_back(BuiltModule());
#endif
    return out;
}

// "" when `file` and its directory belong to this user or root and no one else may write them.
std::string UnsafeModule(const fs::path& file) {
#ifndef __EMSCRIPTEN__
    // The directory counts too: whoever may write it could put another file in the module's place.
    for (const fs::path& p : {file, file.parent_path()}) {
        struct stat st {};
        if (stat(p.c_str(), &st) != 0) return p.string() + " cannot be examined";
        if (st.st_uid != 0 && st.st_uid != geteuid())
            return p.string() + " belongs to another user; not loaded";
        if (st.st_mode & (S_IWGRP | S_IWOTH))
            return p.string() + " may be written by others; not loaded";
    }
#else
    (void)file;
#endif
    return "";
}

// Loaded once per process and kept.
const Module& Loaded() {
    // A failure is kept as well: a module installed while the game runs is found only after a
    // restart.
    static const Module m = [] {
        Module r;
        std::string tried;
        for (const fs::path& p : Candidates()) {
            std::error_code ec;
            // A missing file leaves no trace in `tried`, which collects only the files that were
            // there but refused.
            if (!fs::is_regular_file(p, ec)) continue;
            if (std::string unsafe = UnsafeModule(p); !unsafe.empty()) {
                tried += std::string(tried.empty() ? "" : "; ") + unsafe;
                continue;
            }
            // Stays loaded once accepted, since the returned pointers lead into it.
            void* lib = SDL_LoadObject(p.c_str());
            if (!lib) {
                tried += std::string(tried.empty() ? "" : "; ") + SDL_GetError();
                continue;
            }
            r.open = reinterpret_cast<HopHttpOpenFn>(SDL_LoadFunction(lib, "hop_http_open"));
            r.request =
                reinterpret_cast<HopHttpRequestFn>(SDL_LoadFunction(lib, "hop_http_request"));
            r.free = reinterpret_cast<HopHttpFreeFn>(SDL_LoadFunction(lib, "hop_http_free"));
            r.close = reinterpret_cast<HopHttpCloseFn>(SDL_LoadFunction(lib, "hop_http_close"));
            if (r.open && r.request && r.free && r.close) return r;
            // Drops the pointers found so far, which would dangle after the unload below, so the
            // next candidate starts afresh.
            r = Module{};
            tried += std::string(tried.empty() ? "" : "; ") + p.string() +
                     " lacks the client's functions";
            SDL_UnloadObject(lib);
        }
        r.error = tried.empty() ? "libhop_http.so is not installed" : tried;
        return r;
    }();
    return m;
}
}  // namespace

void HttpClient::SetBuiltModule(std::filesystem::path file) { BuiltModule() = std::move(file); }

bool HttpClient::Available(std::string* why) {
    const Module& m = Loaded();
    if (!m.open && why) *why = m.error;
    return m.open != nullptr;
}

std::unique_ptr<HttpClient> HttpClient::Connect(const std::string& url, Timeouts t,
                                                std::string* why) {
    if (!Available(why)) return nullptr;
    void* h = Loaded().open(url.c_str(), t.connectSeconds, t.readSeconds, t.writeSeconds);
    if (!h) {
        if (why) *why = "cannot use the address " + url;
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<HttpClient>(new HttpClient(h));
}

// The module is present here, since Connect makes a client only after Available succeeded.
HttpClient::~HttpClient() { Loaded().close(handle_); }

std::optional<HttpClient::Reply> HttpClient::Send(const char* method, const std::string& path,
                                                  const std::string& body, const char* contentType,
                                                  std::size_t maxReply) {
    const Module& m = Loaded();
    int status = 0;
    char* reply = nullptr;
    std::size_t size = 0;
    if (!m.request(handle_, method, path.c_str(), body.data(), body.size(), contentType, maxReply,
                   &status, &reply, &size))
        return std::nullopt;
    // Copied by size, so a body with zero bytes in it stays whole.
    Reply r{status, std::string(reply, size)};
    // The module allocated the buffer, so its own function must release it, once the copy is made.
    m.free(reply);
    return r;
}

std::optional<HttpClient::Reply> HttpClient::Get(const std::string& path, std::size_t maxReply) {
    return Send("GET", path, std::string(), "", maxReply);
}

std::optional<HttpClient::Reply> HttpClient::Post(const std::string& path, const std::string& body,
                                                  const std::string& contentType,
                                                  std::size_t maxReply) {
    return Send("POST", path, body, contentType.c_str(), maxReply);
}

}  // namespace hop
