#pragma once
/// \file
/// The main loop of a game built on the engine: a window with frames on the real clock, or
/// headless frames on a fixed clock (for tests and CI), and optionally a PNG of the last frame.
///
///     hop::EngineOptions engineOptions;
///     engineOptions.headless = loop.headless;
///     auto engine = std::make_shared<hop::Engine>(engineOptions);
///     engine->LoadSceneNow("hello");
///     return hop::RunGameLoop(engine, loop);
#include <functional>
#include <memory>
#include <string>

#include "hop/platform/window/window.h"

namespace hop {

class Engine;

/// What RunGameLoop runs.
struct GameLoopOptions {
    /// No window: frames run on a fixed clock of `frameTime` seconds as fast as they can.
    bool headless = false;
    /// Frames to run; 0 runs until the window closes or Application::Quit() (headless: forever).
    int frames = 0;
    /// Seconds per headless frame.
    float frameTime = 1.0f / 60.0f;
    /// When set, the last of `frames` is written to this PNG file (headless: drawn off-screen at
    /// the screen's size; windowed: only when `frames` is set).
    std::string screenshot;
    /// Called before each frame with its number (from 0), e.g. to feed scripted input through
    /// Input::device() in a headless run.
    std::function<void(int frame)> beforeFrame;
    /// The window's title, size and vsync.
    WindowOptions window;
};

/// Reads the loop's command-line flags: `--headless`, `--frames N`, `--screenshot FILE`. Other
/// arguments are left for the game. False, with the reason in `error`, on a bad or missing value.
bool ParseGameLoopArgs(int argc, char** argv, GameLoopOptions& options, std::string& error);

/// Runs the engine's frames until the window closes, `frames` are done or the application quits.
/// Returns the process exit code: 0, or 1 when the window, the off-screen target or the
/// screenshot failed (an error line says why). In the browser the page's frames drive the loop
/// and the call does not return, which is why the loop shares the engine's ownership.
int RunGameLoop(std::shared_ptr<Engine> engine, const GameLoopOptions& options);

}  // namespace hop
