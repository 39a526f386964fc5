// hopball: the game's executable. Opens the window, or runs headless for tests and benchmarks.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run.h"
#include "hop/platform/data/component_catalogue.h"

namespace {
// The checks say what is wanted in words; CLI11's own range check prints bounds like 1.8e308.
std::string CheckFrames(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || n < 0 || n > 2147483647)
        return "--frames takes a whole number of frames from 0 to 2147483647 (0: run until "
               "quit), got \"" +
               text + "\"";
    return "";
}

std::string CheckDt(const std::string& text) {
    char* end = nullptr;
    const double dt = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(dt) || dt < 0.0001 || dt > 1.0)
        return "--dt takes a frame time in seconds from 0.0001 to 1, got \"" + text + "\"";
    return "";
}

// "WxH" with each side a whole number of pixels from 64 to 16384.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto side = [](const std::string& t, int& out) {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(t.c_str(), &end, 10);
        if (t.empty() || end == t.c_str() || *end != '\0' || errno == ERANGE || v < 64 || v > 16384)
            return false;
        out = static_cast<int>(v);
        return true;
    };
    return side(text.substr(0, x), w) && side(text.substr(x + 1), h);
}

std::string CheckSize(const std::string& text) {
    int w = 0, h = 0;
    if (!ParseSize(text, w, h))
        return "--window-size takes WIDTHxHEIGHT in pixels, each from 64 to 16384 (e.g. "
               "1920x1080), got \"" +
               text + "\"";
    return "";
}

std::string CheckFps(const std::string& text) {
    char* end = nullptr;
    const double fps = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(fps) || fps < 1 || fps > 1000)
        return "--fps takes frames a second from 1 to 1000, got \"" + text + "\"";
    return "";
}

// The directory of the player's files by the XDG rules: $XDG_DATA_HOME when it is an absolute
// path (a relative one is ignored), else ~/.local/share. "" (with the reason) when neither is
// known.
std::string DefaultDataDir(std::string& problem) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / "hopball").string();
    if (home && *home == '/')
        return (std::filesystem::path(home) / ".local/share/hopball").string();
    problem =
        "neither XDG_DATA_HOME nor HOME names an absolute directory (give --data-dir); "
        "progress is kept in memory only";
    return "";
}
}  // namespace

int main(int argc, char** argv) {
    hop::RunConfig cfg;
    CLI::App app{"hopball: keep the ball in the air, pass the gates, climb through four worlds."};
    app.add_flag("--headless", cfg.headless, "Run without a window or audio device");
    app.add_option("--frames", cfg.frames, "Stop after this many frames (0: run until quit)")
        ->check(CLI::Validator(CheckFrames, "FRAMES"));
    app.add_option("--dt", cfg.dt, "Frame time of the headless clock, in seconds (0.0001 to 1)")
        ->check(CLI::Validator(CheckDt, "SECONDS"));
    app.add_option("--scene", cfg.scene, "Scene to start in (default: the menu)");
    app.add_option("--data-dir", cfg.dataDir,
                   "Directory of the player's files (default: $XDG_DATA_HOME/hopball)");
    app.add_option("--platform", cfg.platform,
                   "Platform to run as: desktop, or android (emulated phone)")
        ->check(CLI::IsMember({"desktop", "android"}));
    app.add_flag("--offline", cfg.offline, "Act as if no network were reachable");
    app.add_option("--seed", cfg.seed, "Seed of the random source");
    app.add_flag("--bot", cfg.bot, "Let the built-in bot play (taps through the platform input)");
    app.add_option("--bot-skill", cfg.botSkill,
                   "How well the bot plays, 0 to 1: below 1 it misjudges that share of its hops")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--replay", cfg.replay,
                   "Feed the inputs recorded in this file into the run (format in the README)");
    app.add_option("--record", cfg.record, "Write the run's inputs to this file at exit");
    app.add_option("--leaderboard", cfg.leaderboard,
                   "Board server to send runs to, e.g. http://127.0.0.1:8080 (default: the "
                   "settings file's BoardUrl; none: the board on this device)");
    app.add_option("--screenshot", cfg.screenshot, "Render the last frame into this PNG file");
    app.add_flag("--mute", cfg.mute, "No sound");
    app.add_flag("--quiet", cfg.quiet, "Do not echo log lines to the console");
    std::string size;
    app.add_option("--window-size", size,
                   "Size of the window, or of the headless frame, in pixels: WIDTHxHEIGHT "
                   "(default: the size kept from the last run, else 540x960)")
        ->check(CLI::Validator(CheckSize, "WxH"));
    app.add_flag("--fullscreen", cfg.fullscreen,
                 "Open the window fullscreen on its display (F11 or Alt+Enter toggles)");
    app.add_option("--fps", cfg.fps,
                   "Frames a second the window keeps to when the display does not pace it "
                   "(default: the display's refresh rate, 60 when unknown)")
        ->check(CLI::Validator(CheckFps, "N"));
    app.add_flag("--overlay", cfg.overlay,
                 "Show the debug overlay (frame time, counts, colliders, touches, keyframes); F3 "
                 "toggles it");
    app.add_flag("--hot-reload", cfg.hotReload,
                 "Reload the running scene when a scene, prefab, material, mesh, sprite sheet or "
                 "image file changes (a broken edit keeps the scene and shows the error)");
    bool listComponents = false;
    app.add_flag("--list-components", listComponents,
                 "Print every component type scene files can use, with its fields and their "
                 "types, and exit");
    CLI11_PARSE(app, argc, argv);
    if (listComponents) {
        std::fputs(
            "# A component in a scene file: { \"type\": NAME, \"enabled\": bool, FIELD: value, "
            "... } (format: hop/platform/data/scene_loader.h)\n",
            stdout);
        std::fputs(hop::FormatComponents(hop::DescribeComponents()).c_str(), stdout);
        return 0;
    }
    if (!size.empty()) ParseSize(size, cfg.windowWidth, cfg.windowHeight);

#ifdef __EMSCRIPTEN__
    // The page mounts this directory on the browser's storage before the game starts.
    if (cfg.dataDir.empty()) cfg.dataDir = "/data";
#endif
    if (cfg.dataDir.empty()) cfg.dataDir = DefaultDataDir(cfg.dataDirProblem);
    // A replay without --frames ends with the recorded run, so only a plain headless run is
    // endless.
    if (cfg.headless && cfg.frames == 0 && cfg.replay.empty())
        std::fprintf(stderr,
                     "hopball: --headless without --frames runs until stopped (Ctrl-C ends it "
                     "with its summary)\n");
    return hop::Run(cfg);
}
