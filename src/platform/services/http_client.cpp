#include "hop/platform/services/http_client.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "hop/platform/services/http_module_abi.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

struct Module {
    HopHttpOpenFn open = nullptr;
    HopHttpRequestFn request = nullptr;
    HopHttpFreeFn free = nullptr;
    HopHttpCloseFn close = nullptr;
    std::string error;  // why it did not load
};

fs::path& BuiltModule() {
    static fs::path p;
    return p;
}

std::vector<fs::path> Candidates() {
    std::vector<fs::path> out;
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        out.push_back(exe.parent_path() / "libhop_http.so");
        out.push_back(exe.parent_path().parent_path() / "lib" / "hopball" / "libhop_http.so");
    }
    if (!BuiltModule().empty()) out.push_back(BuiltModule());
#endif
    return out;
}

// Loaded once per process and kept.
const Module& Loaded() {
    static const Module m = [] {
        Module r;
        std::string tried;
        for (const fs::path& p : Candidates()) {
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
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
    return std::unique_ptr<HttpClient>(new HttpClient(h));
}

HttpClient::~HttpClient() { Loaded().close(handle_); }

std::optional<HttpClient::Reply> HttpClient::Send(const char* method, const std::string& path,
                                                  const std::string& body,
                                                  const char* contentType) {
    const Module& m = Loaded();
    int status = 0;
    char* reply = nullptr;
    std::size_t size = 0;
    if (!m.request(handle_, method, path.c_str(), body.data(), body.size(), contentType, &status,
                   &reply, &size))
        return std::nullopt;
    Reply r{status, std::string(reply, size)};
    m.free(reply);
    return r;
}

std::optional<HttpClient::Reply> HttpClient::Get(const std::string& path) {
    return Send("GET", path, std::string(), "");
}

std::optional<HttpClient::Reply> HttpClient::Post(const std::string& path, const std::string& body,
                                                  const std::string& contentType) {
    return Send("POST", path, body, contentType.c_str());
}

}  // namespace hop
