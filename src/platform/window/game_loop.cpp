/*
 * Reads the loop's flags and runs the engine's frames in one of two ways. RunGameLoop hands a
 * headless run to RunHeadless, a plain loop with a fixed time step; otherwise it builds a
 * WindowedLoop shared by the two callbacks given to RunMainLoop, one running a frame and one
 * giving the rate to pace to. In both ways beforeFrame comes ahead of Engine::Frame, so input it
 * feeds is there for that frame.
 */
#include "hop/platform/window/game_loop.h"

#include <cstdlib>
#include <string_view>

#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/frame_clock.h"
#include "hop/platform/runtime/frame_pacer.h"
#include "hop/platform/runtime/main_loop.h"

namespace hop {
namespace {

int RunHeadless(Engine& engine, const GameLoopOptions& o) {
    std::unique_ptr<OffscreenTarget> shot;
    auto* renderSystem = engine.GetSystem<RenderSystem>();
    if (!o.screenshot.empty()) {
        shot = std::make_unique<OffscreenTarget>(Screen::width(), Screen::height());
        // Without a screenshot the render system is not touched, so a missing one ends the run
        // just when a picture was asked for.
        if (!shot->ok() || !renderSystem) {
            Debug::LogError("cannot draw off-screen for the screenshot");
            return 1;
        }
    }
    // Only the frame that is saved is drawn.
    for (int frame = 0; (o.frames == 0 || frame < o.frames) && !Application::quitRequested();
         ++frame) {
        // Frames count from 0: with 60 frames the target is set at frame 59, before the engine
        // runs it.
        if (shot && frame + 1 == o.frames) renderSystem->SetTarget(shot->renderer());
        if (o.beforeFrame) o.beforeFrame(frame);
        engine.Frame(o.frameTime);
    }
    if (!shot) return 0;
    if (o.frames == 0) {  // stopped by Application::Quit(): draw the frame it stopped at
        // This extra frame advances the engine by one more step, without a beforeFrame call.
        renderSystem->SetTarget(shot->renderer());
        engine.Frame(o.frameTime);
    }
    const bool saved = SaveRendererPNG(shot->renderer(), o.screenshot);
    // The target is destroyed on return, so the render system has to let go of it first.
    renderSystem->SetTarget(nullptr);
    return saved ? 0 : 1;
}

// Everything the windowed frames use, owned by the frame loop (in the browser the loop outlives
// the call that started it).
struct WindowedLoop {
    WindowedLoop(std::shared_ptr<Engine> e, const GameLoopOptions& o)
        : engine(std::move(e)), options(o), window(*engine, o.window) {}
    // Must stay declared before window: members are built in this order, and window is built from
    // *engine.
    std::shared_ptr<Engine> engine;
    GameLoopOptions options;
    Window window;
    RealtimeClock clock;
    int frames = 0;
    int exitCode = 0;
};

}  // namespace

bool ParseGameLoopArgs(int argc, char** argv, GameLoopOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" || arg == "--screenshot") {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Moving i on keeps the value from being read as a flag itself.
            const char* value = argv[++i];
            if (arg == "--screenshot") {
                options.screenshot = value;
                continue;
            }
            char* end = nullptr;
            const long n = std::strtol(value, &end, 10);
            // Rejects text with no number, trailing characters as in "60x", and values the cast to
            // int could not hold.
            if (end == value || *end != '\0' || n < 0 || n > 2147483647) {
                error = "--frames takes a whole number from 0 to 2147483647, got \"" +
                        std::string(value) + "\"";
                return false;
            }
            options.frames = static_cast<int>(n);
        }
    }
    return true;
}

int RunGameLoop(std::shared_ptr<Engine> engine, const GameLoopOptions& options) {
    if (options.headless) return RunHeadless(*engine, options);
    auto loop = std::make_shared<WindowedLoop>(std::move(engine), options);
    if (!loop->window.ok()) return 1;
    // Paced to the display's refresh rate (60 when unknown) whenever presenting returns sooner.
    RunMainLoop(
        [loop] {
            const GameLoopOptions& o = loop->options;
            if ((o.frames != 0 && loop->frames >= o.frames) || Application::quitRequested())
                return false;
            loop->window.PumpEvents();
            // Asked again so that a quit raised while pumping events starts no further frame.
            if (Application::quitRequested()) return false;
            if (o.beforeFrame) o.beforeFrame(loop->frames);
            loop->engine->Frame(loop->clock.Tick());
            ++loop->frames;
            // Saved before Present, as SDL does not keep the drawn picture valid after it. The
            // count is already raised, so the last of 60 frames matches at 60; with no limit, 0 is
            // not matched.
            if (loop->frames == o.frames && !o.screenshot.empty() &&
                !SaveRendererPNG(loop->window.renderer(), o.screenshot)) {
                loop->exitCode = 1;
                return false;
            }
            loop->window.Present();
            return true;
        },
        [loop] {
            const double display = loop->window.refreshRate();
            return display > 0 ? display : FramePacer::kDefaultRate;
        });
    return loop->exitCode;
}

}  // namespace hop
