#pragma once
// What the command line asks for, and the loops that carry it out.
#include <cstdint>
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
    std::string leaderboard;  // the board server; "" takes the settings file's
    std::string screenshot;
    bool mute = false;
    bool quiet = false;
};

// Runs the game; returns the process exit code.
int Run(const RunConfig& cfg);

class Engine;
class RunInputs;
// The windowed loop (app/windowed.cpp): runs frames on the real clock until the window closes.
int RunWindowed(Engine& engine, const RunConfig& cfg, RunInputs& inputs);

}  // namespace hop
