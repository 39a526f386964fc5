/*
 * Runs the frame callback until it returns false. The desktop build loops here and sleeps off what
 * is left of a frame's period; the browser build parks the callback in a static, because Step
 * takes no arguments and runs after RunMainLoop's stack is gone.
 */
#include "hop/platform/runtime/main_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <thread>
#include <utility>

#include "hop/platform/runtime/frame_pacer.h"

namespace hop {

#ifdef __EMSCRIPTEN__
namespace {
std::function<bool()>& Current() {
    static std::function<bool()> f;
    return f;
}
void Step() {
    if (!Current()()) {
        emscripten_cancel_main_loop();
        // Cleared only after the callback has returned, so it is not destroyed while running; this
        // releases whatever it captured.
        Current() = nullptr;
    }
}
}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<double()> /*rate*/) {
    Current() = std::move(frame);
    // 0 frames a second: driven by the browser's requestAnimationFrame. The call unwinds the
    // caller's stack without returning; the loop keeps running after main has gone.
    emscripten_set_main_loop(&Step, 0, 1);
}
#else
void RunMainLoop(std::function<bool()> frame, std::function<double()> rate) {
    using Clock = std::chrono::steady_clock;
    FramePacer pacer;
    auto seconds = [](Clock::time_point t) {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
    };
    for (;;) {
        const auto start = Clock::now();
        if (!frame()) return;
        const double r = rate ? rate() : 0;
        // No rate function, or a rate of 0 or less, starts the next frame at once.
        if (r <= 0) continue;
        pacer.SetRate(r);
        const double sleep = pacer.SleepAfter(seconds(start), seconds(Clock::now()));
        // The wake-up time counts from the frame's start, so the work already done is part of the
        // period.
        if (sleep > 0)
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(pacer.period())));
    }
}
#endif

}  // namespace hop
