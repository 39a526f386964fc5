/*
 * Decides whether the network counts as reachable and which addresses may leave the program. A
 * reachability query tries the forced settings first and asks the machine only when none applies.
 * An address is checked for form before it reaches the one shared opener, a recorder until another
 * is installed.
 */
#include "hop/platform/base/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <cctype>

#include "hop/platform/base/debug.h"

namespace hop {
namespace {
// Until an engine says otherwise nothing is started outside the game.
std::shared_ptr<UrlOpener>& Opener() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    return opener;
}

#ifdef __EMSCRIPTEN__
// The browser's own idea of being online.
bool MachineOnline() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}
#else
bool MachineOnline() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An interface can be listed without an address, so this null test must come before the
        // family is read.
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
    // The unsigned cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative and
    // being refused where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    // Something must follow the colon: "mailto:a" has it at 6 and passes with 7 < 8, while "http:"
    // fails with 5 < 5.
    return colon + 1 < url.size();
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    Opener() = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

// The reference can dangle once SetUrlOpener replaces the opener, unless the caller shares its
// ownership.
UrlOpener& Application::urlOpener() { return *Opener(); }

void Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogError("OpenURL refused an address that is not of the form scheme:rest: \"" +
                        std::string(url) + "\"");
        return;
    }
    Opener()->Open(std::string(url));
}

}  // namespace hop
