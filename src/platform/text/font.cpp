#include "hop/platform/text/font.h"

#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/data/atomic_file.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace hop {
namespace {
#ifdef __EMSCRIPTEN__
// The browser has no fontconfig: its build ships the fonts with the assets.
void FcMatch(const int*, int, std::string*) {}
#else
constexpr const char* kPatterns[2] = {"DejaVu Sans:style=Book", "DejaVu Sans:style=Bold"};

// Asks fontconfig for the files of the faces `faces[0..n)` (0 regular, 1 bold), running one
// fc-match per face directly (no shell), all at once: each run is a process start and a
// fontconfig load, so they overlap instead of queueing.
void FcMatch(const int* faces, int n, std::string* files) {
    pid_t pids[2] = {};
    int reads[2] = {-1, -1};
    for (int i = 0; i < n && i < 2; ++i) {
        int fds[2];
        if (pipe(fds) != 0) continue;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
        char arg0[] = "fc-match", arg1[] = "-f", arg2[] = "%{file}";
        std::string pat = kPatterns[faces[i]];
        char* argv[] = {arg0, arg1, arg2, pat.data(), nullptr};
        const int rc = posix_spawnp(&pids[i], "fc-match", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc == 0)
            reads[i] = fds[0];
        else
            close(fds[0]);
    }
    for (int i = 0; i < n && i < 2; ++i) {
        files[i].clear();
        if (reads[i] < 0) continue;
        std::string out;
        char buf[512];
        ssize_t got;
        while ((got = read(reads[i], buf, sizeof buf)) > 0 && out.size() < 4096)
            out.append(buf, static_cast<std::size_t>(got));
        // A stop signal interrupts the read (the handlers do not restart calls): a helper that
        // hangs is ended rather than waited for.
        const bool stopped = got < 0 && errno == EINTR;
        if (stopped) {
            kill(pids[i], SIGKILL);
            out.clear();
        }
        int status = 0;
        while (waitpid(pids[i], &status, 0) < 0 && errno == EINTR) kill(pids[i], SIGKILL);
        close(reads[i]);
        std::error_code ec;
        if (!out.empty() && std::filesystem::is_regular_file(out, ec)) files[i] = out;
    }
}
#endif

// Where fontconfig found each face when the game was configured: a stat instead of an fc-match
// run at every start, while the file is still there.
std::string BuildTimeFile(bool bold) {
#if defined(HOP_FONT_HINT_REGULAR) && defined(HOP_FONT_HINT_BOLD)
    const char* hint = bold ? HOP_FONT_HINT_BOLD : HOP_FONT_HINT_REGULAR;
    std::error_code ec;
    if (*hint && std::filesystem::is_regular_file(hint, ec)) return hint;
#else
    (void)bold;
#endif
    return "";
}

struct FontState {
    bool searched[2] = {false, false};
    std::string files[2];
    bool reported = false;
    bool envReported = false;
    std::map<int, TTF_Font*> open[2];
    // Each face's file mapped into memory once, for all its sizes.
    struct Mapping {
        std::string file;
        void* data = nullptr;
        std::size_t size = 0;
    } mapped[2];
};
FontState& State() {
    static FontState s;
    return s;
}

void Unmap(FontState::Mapping& m) {
#ifndef __EMSCRIPTEN__
    if (m.data) munmap(m.data, m.size);
#endif
    m = FontState::Mapping{};
}

// Opens `file` at `pixelSize` for face `face` (0 regular, 1 bold). Natively the file is mapped
// into memory once and every size reads it from there: opening it as a file makes the font
// engine seek and read it piece by piece, a thousand system calls for the three sizes the menu
// uses.
TTF_Font* OpenFace(FontState& s, int face, const std::string& file, int pixelSize) {
#ifndef __EMSCRIPTEN__
    FontState::Mapping& m = s.mapped[face];
    if (m.file != file) {
        Unmap(m);
        m.file = file;
        // Opened without blocking and checked to be a regular file: a FIFO or device named by
        // HOPBALL_FONT never stalls the game, and is not opened again by the font engine.
        std::string why;
        const int fd = OpenRegularFile(file, &why);
        if (fd < 0) {
            SDL_SetError("%s", why.c_str());  // what the caller says of the file
            return nullptr;
        }
        // An empty or unmappable file leaves no bytes: no font from it.
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p =
                mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                m.data = p;
                m.size = static_cast<std::size_t>(st.st_size);
            }
        }
        close(fd);
    }
    // Only the mapped bytes: the file is never opened again by name (it may have become a FIFO).
    SDL_RWops* rw = m.data ? SDL_RWFromConstMem(m.data, static_cast<int>(m.size)) : nullptr;
    return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
#else
    (void)s;
    (void)face;
    return TTF_OpenFont(file.c_str(), pixelSize);
#endif
}

const std::string& FindFile(bool bold) {
    FontState& s = State();
    const int i = bold ? 1 : 0;
    if (!s.searched[i]) {
        // Both faces are found together: text nearly always wants both, and the fc-match runs
        // for the ones left over overlap.
        s.searched[0] = s.searched[1] = true;
        int ask[2];
        int asks = 0;
        for (int face = 0; face < 2; ++face) {
            std::string& f = s.files[face];
            if (const char* env = std::getenv("HOPBALL_FONT"); env && *env)
                f = env;
            else if (auto packed = Assets::ResolveFile(face ? "fonts/DejaVuSans-Bold.ttf"
                                                            : "fonts/DejaVuSans.ttf"))
                f = packed->string();  // a build that ships the fonts with its assets
            else
                f = BuildTimeFile(face == 1);
            if (f.empty()) ask[asks++] = face;
        }
        std::string found[2];
        FcMatch(ask, asks, found);
        for (int k = 0; k < asks; ++k) s.files[ask[k]] = found[k];
        if (s.files[1].empty()) s.files[1] = s.files[0];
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
    const int face = bold ? 1 : 0;
    TTF_Font* font = OpenFace(s, face, f, pixelSize);
    const char* env = std::getenv("HOPBALL_FONT");
    if (!font && env && f == env) {
        // HOPBALL_FONT names no font (a missing file, or one that is not a font): say so once and
        // use fontconfig's font.
        if (!s.envReported) {
            std::error_code ec;
            const std::string why = std::filesystem::exists(f, ec)
                                        ? std::string(" is not a font (") + TTF_GetError() + ")"
                                        : std::string(" does not exist");
            Debug::LogWarning("text: HOPBALL_FONT=" + f + why + "; using the system's DejaVu Sans");
            s.envReported = true;
        }
        std::string& chosen = s.files[bold ? 1 : 0];
        chosen = BuildTimeFile(bold);
        if (chosen.empty()) FcMatch(&face, 1, &chosen);
        if (!chosen.empty()) font = OpenFace(s, face, chosen, pixelSize);
    }
    if (!font && !s.reported) {
        Debug::LogError("text: cannot open font " + f + ": " + TTF_GetError());
        s.reported = true;
    }
    open[pixelSize] = font;
    return font;
}

void Fonts::CloseAll() {
    FontState& s = State();
    for (auto& open : s.open)
        for (auto& [size, font] : open)
            if (font) TTF_CloseFont(font);
    for (auto& m : s.mapped) Unmap(m);
    s = FontState{};
}

void Fonts::CheckGlyphs(TTF_Font* font, const std::string& text) {
#ifdef __EMSCRIPTEN__
    static bool asked = false;
    if (asked || !font) return;
    // Decodes UTF-8 far enough to test the characters outside ASCII (the cut has all of ASCII).
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        uint32_t cp = c & (0x3f >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        i += 1 + extra;
        if (extra == 0 || TTF_GlyphIsProvided32(font, cp)) continue;
        asked = true;
        // clang-format off
        EM_ASM({ if (Module.hopNeedFullFonts) Module.hopNeedFullFonts(); });
        // clang-format on
        return;
    }
#else
    (void)font;
    (void)text;
#endif
}

void Fonts::Replaced() {
    CloseAll();
    ++generation_;
}

}  // namespace hop
