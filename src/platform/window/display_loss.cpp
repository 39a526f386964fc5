#include "hop/platform/window/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdio>

#if !defined(__EMSCRIPTEN__) && defined(__linux__)
#include <dlfcn.h>
#endif

#include "hop/platform/runtime/stop_signal.h"

namespace hop {
namespace {
volatile bool gLost = false;
#if !defined(__EMSCRIPTEN__) && defined(__linux__)
using ExitHandler = void (*)(void*, void*);
using SetExitHandler = void (*)(void*, ExitHandler, void*);
using IOHandler = int (*)(void*);
using SetIOHandler = IOHandler (*)(IOHandler);
SetExitHandler gSetExitHandler = nullptr;

// Called by Xlib after the broken connection's message, where it would exit. Returning leaves
// the connection marked broken: later calls on it return at once, so the frame finishes.
extern "C" void OnDisplayLost(void* /*display*/, void* /*data*/) {
    if (StopSignal() == 0)
        std::fprintf(stderr, "hopball: the display is gone; ending the run as on SIGHUP\n");
    gLost = true;
    RequestStop(SIGHUP);
}

// Xlib's handler of a broken connection, for every connection SDL and its drivers open (Xlib's
// own exits at once): makes the connection's exit step ours.
extern "C" int OnBrokenConnection(void* display) {
    gSetExitHandler(display, OnDisplayLost, nullptr);
    return 0;
}
#endif
}  // namespace

void WatchDisplayLoss(SDL_Window* window) {
#if !defined(__EMSCRIPTEN__) && defined(__linux__) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The library SDL loaded for the display; the exit step can be set from libX11 1.7 on.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    gSetExitHandler = reinterpret_cast<SetExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    auto setIO = reinterpret_cast<SetIOHandler>(dlsym(x11, "XSetIOErrorHandler"));
    if (gSetExitHandler && setIO) {
        gSetExitHandler(info.info.x11.display, OnDisplayLost, nullptr);
        setIO(OnBrokenConnection);
    }
    dlclose(x11);  // SDL keeps it loaded
#else
    (void)window;
#endif
}

bool DisplayLost() { return gLost; }

}  // namespace hop
