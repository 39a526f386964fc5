#include "hop/platform/base/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cctype>

#include "hop/platform/base/debug.h"

namespace hop {
namespace {
std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> f;
    return f;
}

#ifdef __EMSCRIPTEN__
// In the browser an address opens in a new tab, cut off from the game's page.
// clang-format off
void SpawnDetached(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
}
// clang-format on

// The browser's own idea of being online.
bool MachineOnline() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}
#else
void SpawnDetached(const std::string& url) {
    // Double fork so the handler is reparented and never left as a zombie of the game.
    pid_t pid = fork();
    if (pid < 0) {
        Debug::LogError("could not start xdg-open");
        return;
    }
    if (pid == 0) {
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

bool MachineOnline() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}
#endif
}  // namespace

NetworkReachability Application::internetReachability() {
    if (offline_) return NetworkReachability::NotReachable;
    if (reachabilityOverride_) return *reachabilityOverride_;
    return MachineOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork
                           : NetworkReachability::NotReachable;
}

bool Application::IsOpenableUrl(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return colon + 1 < url.size();
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    Opener() = std::move(opener);
}

void Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogError("OpenURL refused an address that is not of the form scheme:rest: \"" +
                        std::string(url) + "\"");
        return;
    }
    std::string u(url);
    if (Opener())
        Opener()(u);
    else
        SpawnDetached(u);
}

}  // namespace hop
