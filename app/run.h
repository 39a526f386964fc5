#pragma once
// What the command line asks for, and the loops that carry it out.
#include <cstdint>
#include <memory>
#include <string>

namespace hop {

struct RunConfig {
    bool headless = false;
    int frames = 0;
    float dt = 1.0f / 60.0f;
    std::string scene;
    std::string dataDir;
    std::string platform = "desktop";
    bool offline = false;
    uint32_t seed = 0;
    bool bot = false;
    float botSkill = 1.0f;
    std::string replay;
    std::string record;
    // A ranked run of the online board to watch: its replay's address, or its number on the
    // board server set (app/watch.h).
    std::string watch;
    std::string leaderboard;  // the board server; "" takes the settings file's
    // Runs go to the board: real play, or --board-test (a bot, a replay, a headless or --dt run
    // only reads the board otherwise).
    bool sendRuns = true;
    // The player's name on the board ("": the one kept in the data directory).
    std::string boardName;
    std::string screenshot;
    bool mute = false;
    bool quiet = false;
    bool overlay = false;    // the debug overlay from the first frame (F3 toggles it)
    bool hotReload = false;  // reload edited scenes and art while running
    // The window's size (and the headless frame's), 0x0: the stored or default size.
    int windowWidth = 0, windowHeight = 0;
    bool fullscreen = false;
    // Frames a second the window's loop keeps to when presenting does not wait for the display
    // (0: the display's refresh rate, 60 when unknown).
    double fps = 0;
    // Why the player's files have no directory ("" when they have one).
    std::string dataDirProblem;
};

// Runs the game; returns the process exit code.
int Run(const RunConfig& cfg);
// Deletes this install's runs from the online board (app/delete_runs.cpp); the exit code.
int DeleteMyRuns(const RunConfig& cfg);

class Engine;
class RunInputs;
// The windowed loop (app/windowed.cpp): runs frames on the real clock until the window closes.
// In the browser the page's frames drive it and it does not return.
int RunWindowed(std::shared_ptr<Engine> engine, const RunConfig& cfg, RunInputs inputs);
// The exit code after the loop: 0, or 128 + the signal that stopped the run (said on stderr).
int StoppedBySignal();

class SummaryWriter;
// The run summary: frames, scene, objects, then what the game adds (score, best, world ...).
// Headless runs print it at exit; the browser page reads it (app/web_page.cpp).
void WriteRunSummary(SummaryWriter& w, const Engine& engine, int frames);
// Prints the summary line ("summary: {...}") on standard output: every run does at exit.
void PrintRunSummary(const Engine& engine, int frames);

}  // namespace hop
