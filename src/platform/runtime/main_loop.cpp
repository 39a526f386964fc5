#include "hop/platform/runtime/main_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <thread>
#include <utility>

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
        Current() = nullptr;
    }
}
}  // namespace

void RunMainLoop(std::function<bool()> frame, bool /*pace*/) {
    Current() = std::move(frame);
    // 0 frames a second: driven by the browser's requestAnimationFrame. The call unwinds the
    // caller's stack without returning; the loop keeps running after main has gone.
    emscripten_set_main_loop(&Step, 0, 1);
}
#else
void RunMainLoop(std::function<bool()> frame, bool pace) {
    constexpr std::chrono::microseconds kFrame{16667};
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        if (!frame()) return;
        if (pace) {
            const auto spent = std::chrono::steady_clock::now() - start;
            if (spent < kFrame) std::this_thread::sleep_for(kFrame - spent);
        }
    }
}
#endif

}  // namespace hop
