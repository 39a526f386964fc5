#include "hop/platform/base/url_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>

#include "hop/platform/base/debug.h"

namespace hop {

#ifdef __EMSCRIPTEN__
// In the browser an address opens in a new tab, cut off from the game's page.
// clang-format off
void SystemUrlOpener::Open(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
}
// clang-format on
#else
void SystemUrlOpener::Open(const std::string& url) {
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
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}
#endif

void RecordingUrlOpener::Open(const std::string& url) {
    opened_.push_back(url);
    Debug::Log("not opening " + url + ": this run opens no outside programs");
}

}  // namespace hop
