// hopball: the game's executable. Opens the window, or runs headless for tests and benchmarks.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/run.h"
#include "hop/platform/data/component_catalogue.h"
#include "hop/platform/data/number_text.h"
#include "hop/platform/services/player_name.h"

namespace {
// Number flags are read as decimal text only ("010" is ten, "0x8" and "+1" are refused, NaN is
// no number): each is checked by its own reader, which the option's conversion uses too. The
// checks say what is wanted in words; CLI11's own range check prints bounds like 1.8e308.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t lo, int64_t hi) {
    int64_t v = 0;
    if (!hop::ParseDecimal(text, v) || v < lo || v > hi) return std::nullopt;
    return v;
}
std::optional<double> Decimal(const std::string& text, double lo, double hi) {
    float v = 0;
    if (!hop::ParseFloat(text, v) || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<int64_t> Frames(const std::string& t) { return WholeNumber(t, 0, 2147483647); }
std::string CheckFrames(const std::string& text) {
    if (Frames(text)) return "";
    return "--frames takes a whole number of frames from 0 to 2147483647 (0: run until quit), "
           "got \"" +
           text + "\"";
}

std::optional<int64_t> Seed(const std::string& t) { return WholeNumber(t, 1, 4294967295); }
std::string CheckSeed(const std::string& text) {
    if (Seed(text)) return "";
    return "--seed takes a whole number from 1 to 4294967295 (without --seed a random seed is "
           "picked; the summary prints it), got \"" +
           text + "\"";
}

std::optional<double> FrameTime(const std::string& t) { return Decimal(t, 0.0001, 1.0); }
std::string CheckDt(const std::string& text) {
    if (FrameTime(text)) return "";
    return "--dt takes a frame time in seconds from 0.0001 to 1, got \"" + text + "\"";
}

std::optional<double> Skill(const std::string& t) { return Decimal(t, 0.0, 1.0); }
std::string CheckSkill(const std::string& text) {
    if (Skill(text)) return "";
    return "--bot-skill takes a number from 0 to 1, got \"" + text + "\"";
}

// "WxH" with each side a whole number of pixels from 64 to 16384.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto width = WholeNumber(text.substr(0, x), 64, 16384);
    const auto height = WholeNumber(text.substr(x + 1), 64, 16384);
    if (!width || !height) return false;
    w = static_cast<int>(*width);
    h = static_cast<int>(*height);
    return true;
}

std::string CheckSize(const std::string& text) {
    int w = 0, h = 0;
    if (!ParseSize(text, w, h))
        return "--window-size takes WIDTHxHEIGHT in pixels, each from 64 to 16384 (e.g. "
               "1920x1080), got \"" +
               text + "\"";
    return "";
}

std::optional<double> Fps(const std::string& t) { return Decimal(t, 1, 1000); }
std::string CheckFps(const std::string& text) {
    if (Fps(text)) return "";
    return "--fps takes frames a second from 1 to 1000, got \"" + text + "\"";
}

// Adds a number flag: `check` refuses a bad text with its message, `read` converts a good one.
template <class T, class Read>
CLI::Option* AddNumber(CLI::App& app, const char* name, T& out, const char* help,
                       std::string (*check)(const std::string&), Read read, const char* what) {
    return app
        .add_option_function<std::string>(
            name, [&out, read](const std::string& t) { out = static_cast<T>(*read(t)); }, help)
        ->check(CLI::Validator(check, what));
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
// What the command line sets beside the config.
struct Flags {
    bool boardTest = false;
    bool deleteMyRuns = false;
    bool listComponents = false;
    std::string size;
};

// The flags of a run: what plays, for how long, with which inputs.
void AddRunOptions(CLI::App& app, hop::RunConfig& cfg) {
    app.add_flag("--headless", cfg.headless, "Run without a window or audio device");
    AddNumber(app, "--frames", cfg.frames, "Stop after this many frames (0: run until quit)",
              CheckFrames, Frames, "FRAMES");
    AddNumber(app, "--dt", cfg.dt, "Frame time of the headless clock, in seconds (0.0001 to 1)",
              CheckDt, FrameTime, "SECONDS");
    app.add_option("--scene", cfg.scene, "Scene to start in (default: the menu)");
    app.add_option("--data-dir", cfg.dataDir,
                   "Directory of the player's files (default: $XDG_DATA_HOME/hopball)");
    app.add_option("--platform", cfg.platform,
                   "Platform to run as: desktop, or android (emulated phone)")
        ->check(CLI::IsMember({"desktop", "android"}));
    app.add_flag("--offline", cfg.offline, "Act as if no network were reachable");
    AddNumber(app, "--seed", cfg.seed,
              "Seed of the random source, 1 to 4294967295 (default: a random one; the summary "
              "prints the seed used)",
              CheckSeed, Seed, "SEED");
    app.add_flag("--bot", cfg.bot, "Let the built-in bot play (taps through the platform input)");
    AddNumber(app, "--bot-skill", cfg.botSkill,
              "How well the bot plays, 0 to 1: below 1 it misjudges that share of its hops",
              CheckSkill, Skill, "SKILL");
    app.add_option("--replay", cfg.replay,
                   "Feed the inputs recorded in this file into the run (format in the README)");
    app.add_option("--record", cfg.record, "Write the run's inputs to this file at exit");
}

// The flags of the online board.
void AddBoardOptions(CLI::App& app, hop::RunConfig& cfg, Flags& flags) {
    app.add_option("--leaderboard", cfg.leaderboard,
                   "Board server to send runs to, e.g. http://127.0.0.1:8080 (default: the "
                   "settings file's BoardUrl; none: the board on this device)");
    app.add_option("--board-name", cfg.boardName,
                   "Your name on the online board (kept for later runs; default: the one kept, "
                   "else the game asks on the first run it sends; never your login name)")
        ->check([](const std::string& name) { return hop::NameProblem(name); });
    app.add_flag("--board-test", flags.boardTest,
                 "For tests and load tests: send the runs of a bot, replay, headless or --dt run "
                 "to the board server too (without it they only read the board)");
    app.add_option("--watch", cfg.watch,
                   "Watch a ranked run of the online board as it was played, then exit: the "
                   "address of its replay (https://HOST/v1/boards/ID/runs/N/replay), or its "
                   "number N on the board server set (--leaderboard or BoardUrl). Escape stops "
                   "it; nothing is sent and your progress is left as it was")
        ->excludes("--bot")
        ->excludes("--replay")
        ->excludes("--scene");
    app.add_flag("--delete-my-runs", flags.deleteMyRuns,
                 "Delete this install's runs from the online board (--leaderboard, --data-dir as "
                 "for sending them), signed with its key, print how many went, and exit");
}

// The flags of the window, the sound and the developer tools.
void AddShowOptions(CLI::App& app, hop::RunConfig& cfg, Flags& flags) {
    app.add_option("--screenshot", cfg.screenshot, "Render the last frame into this PNG file");
    app.add_flag("--mute", cfg.mute, "No sound");
    app.add_flag("--quiet", cfg.quiet, "Do not echo log lines to the console");
    app.add_option("--window-size", flags.size,
                   "Size of the window, or of the headless frame, in pixels: WIDTHxHEIGHT "
                   "(default: the size kept from the last run, else 540x960)")
        ->check(CLI::Validator(CheckSize, "WxH"));
    app.add_flag("--fullscreen", cfg.fullscreen,
                 "Open the window fullscreen on its display (F11 or Alt+Enter toggles)");
    AddNumber(app, "--fps", cfg.fps,
              "Frames a second the window keeps to when the display does not pace it (default: "
              "the display's refresh rate, 60 when unknown)",
              CheckFps, Fps, "N");
    app.add_flag("--overlay", cfg.overlay,
                 "Show the debug overlay (frame time, counts, colliders, touches, keyframes); F3 "
                 "toggles it");
    app.add_flag("--hot-reload", cfg.hotReload,
                 "Reload the running scene when a scene, prefab, material, mesh, sprite sheet or "
                 "image file changes (a broken edit keeps the scene and shows the error)");
    app.add_flag("--list-components", flags.listComponents,
                 "Print every component type scene files can use, with its fields and their "
                 "types, and exit");
}

int ListComponents() {
    std::fputs(
        "# A component in a scene file: { \"type\": NAME, \"enabled\": bool, FIELD: value, "
        "... } (format: hop/platform/data/scene_loader.h)\n",
        stdout);
    std::fputs(hop::FormatComponents(hop::DescribeComponents()).c_str(), stdout);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    hop::RunConfig cfg;
    Flags flags;
    CLI::App app{"hopball: keep the ball in the air, pass the gates, climb through four worlds."};
    AddRunOptions(app, cfg);
    AddBoardOptions(app, cfg, flags);
    AddShowOptions(app, cfg, flags);
    CLI11_PARSE(app, argc, argv);
    if (flags.listComponents) return ListComponents();
    if (!flags.size.empty()) ParseSize(flags.size, cfg.windowWidth, cfg.windowHeight);
    if (flags.deleteMyRuns) {
        if (cfg.dataDir.empty()) cfg.dataDir = DefaultDataDir(cfg.dataDirProblem);
        return hop::DeleteMyRuns(cfg);
    }
    // Only real play reaches the board: the server checks every run, but a bot's or a replay's
    // runs are never a player's score.
    cfg.sendRuns = flags.boardTest ||
                   !(cfg.bot || cfg.headless || !cfg.replay.empty() || app.count("--dt") > 0);

#ifdef __EMSCRIPTEN__
    // The page mounts this directory on the browser's storage before the game starts.
    if (cfg.dataDir.empty()) cfg.dataDir = "/data";
#endif
    if (cfg.dataDir.empty()) cfg.dataDir = DefaultDataDir(cfg.dataDirProblem);
    // A replay or a watched run without --frames ends with the run, so only a plain headless run
    // is endless.
    if (cfg.headless && cfg.frames == 0 && cfg.replay.empty() && cfg.watch.empty())
        std::fprintf(stderr,
                     "hopball: --headless without --frames runs until stopped (Ctrl-C ends it "
                     "with its summary)\n");
    return hop::Run(cfg);
}
