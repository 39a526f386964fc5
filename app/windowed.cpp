#include <cstdio>
#include <memory>

#include "app/run.h"
#include "app/run_inputs.h"
#include "app/web_page.h"
#include "game/bot.h"
#include "game/watching.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/frame_clock.h"
#include "hop/platform/runtime/frame_pacer.h"
#include "hop/platform/runtime/main_loop.h"
#include "hop/platform/runtime/stop_signal.h"
#include "hop/platform/window/window.h"

namespace hop {
namespace {

// Everything the windowed frames use, owned by the frame loop (in the browser the loop outlives
// the call that started it).
struct WindowedRun {
    WindowedRun(std::shared_ptr<Engine> e, const RunConfig& cfg, RunInputs in)
        : engine(std::move(e)),
          window(*engine, Options(cfg)),
          bot(cfg.botSkill, engine->options().seed),
          inputs(std::move(in)),
          limit(inputs.FrameLimit(cfg.frames)) {}
    std::shared_ptr<Engine> engine;
    Window window;
    RealtimeClock clock;
    Bot bot;
    RunInputs inputs;
    int64_t limit = -1;  // frames to run, -1: until the window closes
    int frames = 0;
    int exitCode = 0;

    // The place kept from the last run, with what the command line says over it.
    static WindowOptions Options(const RunConfig& cfg) {
        WindowOptions o;
        o.place = WindowPlace::Load();
        if (cfg.windowWidth > 0) {
            o.place.width = cfg.windowWidth;
            o.place.height = cfg.windowHeight;
        }
        if (cfg.fullscreen) o.place.fullscreen = true;
        return o;
    }
};

}  // namespace

// Runs frames on the real clock until the window closes (or --frames are done); with
// --screenshot the last frame drawn is written to the file.
int RunWindowed(std::shared_ptr<Engine> engine, const RunConfig& cfg, RunInputs inputs) {
    auto run = std::make_shared<WindowedRun>(std::move(engine), cfg, std::move(inputs));
    if (!run->window.ok()) {
        std::fprintf(stderr, "hopball: cannot open the window (see above); try --headless\n");
        return 1;
    }
    WebPage::Attach(run->engine, &run->frames);
    // Frames are paced to --fps, else to the display's refresh rate (60 when unknown), whenever
    // presenting returns sooner than that (no vsync, or one that does not wait).
    RunMainLoop(
        [run, cfg] {
            if ((run->limit >= 0 && run->frames >= run->limit) || Application::quitRequested())
                return false;
            if (WebPage::Held()) {
                run->clock.Tick();  // the held time is not part of the next frame
                return true;
            }
            run->inputs.BeginFrame(run->frames);
            const bool focused = Application::isFocused();
            run->window.PumpEvents();
            if (Application::isFocused() != focused) run->inputs.Focus(Application::isFocused());
            // A stop signal (or SDL's quit on one) ends the run after this frame, which a
            // screenshot keeps.
            const bool stopping = StopSignal() != 0;
            if (Application::quitRequested() && !stopping) return false;
            if (cfg.bot) run->bot.BeforeFrame();
            run->engine->Frame(run->inputs.FrameTime(WebPage::FrameTime(run->clock.Tick())));
            ++run->frames;
            const bool last = stopping || run->frames == run->limit;
            std::string error;
            if (last && !cfg.screenshot.empty() &&
                !SaveRendererPNG(run->window.renderer(), cfg.screenshot, &error)) {
                std::fprintf(stderr, "hopball: cannot write the screenshot %s: %s\n",
                             cfg.screenshot.c_str(), error.c_str());
                run->exitCode = 1;
                return false;
            }
            run->window.Present();
            WebPage::FrameShown(run->frames);
            return !stopping;
        },
        [run, fps = cfg.fps] {
            if (fps > 0) return fps;
            const double display = run->window.refreshRate();
            return display > 0 ? display : FramePacer::kDefaultRate;
        });
    // A run being watched ends with the window: the player's values are theirs again, and the
    // next run opens where this one's window was (the browser's page never gets here).
    Watching::End();
    run->window.place().Save();
    if (!run->inputs.Save(run->frames)) return 1;
    PrintRunSummary(*run->engine, run->frames);
    return run->exitCode != 0 ? run->exitCode : StoppedBySignal();
}

}  // namespace hop
