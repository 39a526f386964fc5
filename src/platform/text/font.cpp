#include "platform/text/font.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/base/debug.h"
#include "platform/data/assets.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace hop {
namespace {
#ifdef __EMSCRIPTEN__
// The browser has no fontconfig: its build ships the fonts with the assets.
std::string FcMatch(const char*) { return ""; }
#else
// Asks fontconfig for the file of `pattern`, running fc-match directly (no shell).
std::string FcMatch(const char* pattern) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    char arg0[] = "fc-match", arg1[] = "-f", arg2[] = "%{file}";
    std::string pat = pattern;
    char* argv[] = {arg0, arg1, arg2, pat.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0 && out.size() < 4096)
            out.append(buf, static_cast<std::size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    std::error_code ec;
    return !out.empty() && std::filesystem::is_regular_file(out, ec) ? out : "";
}
#endif

struct FontState {
    bool searched[2] = {false, false};
    std::string files[2];
    bool reported = false;
    std::map<int, TTF_Font*> open[2];
};
FontState& State() {
    static FontState s;
    return s;
}

const std::string& FindFile(bool bold) {
    FontState& s = State();
    const int i = bold ? 1 : 0;
    if (!s.searched[i]) {
        s.searched[i] = true;
        if (const char* env = std::getenv("HOPBALL_FONT"); env && *env)
            s.files[i] = env;
        else if (auto packed = Assets::ResolveFile(bold ? "fonts/DejaVuSans-Bold.ttf"
                                                        : "fonts/DejaVuSans.ttf"))
            s.files[i] = packed->string();  // a build that ships the fonts with its assets
        else
            s.files[i] = FcMatch(bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans:style=Book");
        if (s.files[i].empty() && bold) s.files[i] = FindFile(false);
    }
    return s.files[i];
}
}  // namespace

const std::string& Fonts::file(bool bold) { return FindFile(bold); }

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    FontState& s = State();
    auto& open = s.open[bold ? 1 : 0];
    if (auto it = open.find(pixelSize); it != open.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!s.reported)
            Debug::LogError(std::string("text: the font engine does not start: ") + TTF_GetError());
        s.reported = true;
        return nullptr;
    }
    const std::string& f = FindFile(bold);
    if (f.empty()) {
        if (!s.reported)
            Debug::LogError(
                "text: no DejaVu Sans font found (install fonts-dejavu-core and fontconfig, or set "
                "HOPBALL_FONT)");
        s.reported = true;
        open[pixelSize] = nullptr;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(f.c_str(), pixelSize);
    const char* env = std::getenv("HOPBALL_FONT");
    if (!font && env && f == env) {
        // HOPBALL_FONT names something that is not a font: say so and use fontconfig's font.
        Debug::LogWarning("text: HOPBALL_FONT=" + f + " is not a font (" + TTF_GetError() +
                          "); using the system's DejaVu Sans");
        std::string& chosen = s.files[bold ? 1 : 0];
        chosen = FcMatch(bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans:style=Book");
        if (!chosen.empty()) font = TTF_OpenFont(chosen.c_str(), pixelSize);
    }
    if (!font && !s.reported) {
        Debug::LogError("text: cannot open font " + f + ": " + TTF_GetError());
        s.reported = true;
    }
    open[pixelSize] = font;
    return font;
}

void Fonts::CloseAll() {
    for (auto& open : State().open) {
        for (auto& [size, font] : open)
            if (font) TTF_CloseFont(font);
        open.clear();
    }
}

}  // namespace hop
