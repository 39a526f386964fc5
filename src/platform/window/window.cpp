#include "hop/platform/window/window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/core/lifecycle.h"
#include "hop/platform/input/replay_playback.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/render/texture.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/window/display_loss.h"

namespace hop {
namespace {
// While a replay plays into the game (a run being watched) the player's input and focus changes
// are not passed on: they would change the run. Escape (or the back key, or a pad's B or Back)
// stops the replay. True when the event is kept from the translator.
bool HeldFromPlayback(const SDL_Event& e) {
    if (!ReplayPlayback::active()) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                ReplayPlayback::Stop();
            return true;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                   e.window.event == SDL_WINDOWEVENT_SHOWN ||
                   e.window.event == SDL_WINDOWEVENT_HIDDEN;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_CONTROLLERBUTTONDOWN:
            // A pad's B or Back is its back key.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                ReplayPlayback::Stop();
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

// Whether the machine has a GPU that OpenGL can draw with: a DRM render node, or the node of the
// proprietary NVIDIA driver. Elsewhere than Linux there always is one as far as we know.
bool HasGpu() {
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (std::string_view(e.path().filename().native()).starts_with("renderD")) return true;
    return false;
#else
    return true;
#endif
}

// Without a GPU (a server, a container, a virtual X display) OpenGL would be emulated on the CPU:
// loading and starting it costs about half a second before the first frame, and it draws this
// game's 2D no faster than SDL's own software renderer. There the software renderer is chosen
// and the window's surface is not routed through OpenGL either. The SDL variables a user sets
// win over this choice.
void PreferSoftwareWithoutGpu() {
    if (HasGpu()) return;
    if (!std::getenv("SDL_RENDER_DRIVER")) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (!std::getenv("SDL_FRAMEBUFFER_ACCELERATION"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}
#ifdef __EMSCRIPTEN__
// Puts `w` x `h` RGBA pixels on the page's canvas, at its top-left, one to one.
// clang-format off
void CopyToCanvas(const void* pixels, int w, int h) {
    EM_ASM({
        const ctx = Module.canvas.getContext('2d');
        if (!ctx) return;
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4);
        ctx.putImageData(new ImageData(bytes, $1, $2), 0, 0);
    }, pixels, w, h);
}
// clang-format on
#endif
}  // namespace

void NotifyApplicationFocus(Engine& engine, bool hasFocus) {
    Application::SetFocused(hasFocus);
    auto tell = [hasFocus](Behaviour& b) { b.OnApplicationFocus(hasFocus); };
    if (Scene* s = engine.activeScene()) Lifecycle::ForEachActiveBehaviour(*s, tell);
    Lifecycle::ForEachActiveBehaviour(engine.persistentScene(), tell);
}

Window::Window(Engine& engine, const WindowOptions& o)
    : engine_(engine), translator_(engine.input()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("window: no video system: ") + SDL_GetError());
        return;
    }
    // Game controllers are optional: without them the game plays as before.
    padsUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsUp_) Debug::LogWarning(std::string("window: no game controllers: ") + SDL_GetError());
    // Our own touch emulation handles the mouse; real touches must not turn into mouse clicks
    // we would count twice (those are filtered too), and the mouse must not become touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    PreferSoftwareWithoutGpu();
    std::vector<Rect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayUsableBounds(i, &b) == 0 || SDL_GetDisplayBounds(i, &b) == 0)
            displays.emplace_back(static_cast<float>(b.x), static_cast<float>(b.y),
                                  static_cast<float>(b.w), static_cast<float>(b.h));
    }
    const WindowPlace at = o.place.FitTo(displays, o.width, o.height);
    fullscreen_ = at.fullscreen;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                   (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ =
        SDL_CreateWindow(o.title.c_str(), at.placed ? at.x : SDL_WINDOWPOS_CENTERED,
                         at.placed ? at.y : SDL_WINDOWPOS_CENTERED, at.width, at.height, flags);
    if (!window_) {
        Debug::LogError(std::string("window: cannot open: ") + SDL_GetError());
        return;
    }
    WatchDisplayLoss(window_);
    const Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
#ifdef __EMSCRIPTEN__
    if (!renderer_) OpenCanvasSurface();
#else
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
#endif
    if (!renderer_) {
        Debug::LogError(std::string("window: no renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    windowed_ = at;
    windowed_.fullscreen = false;
    RememberPlace();
    UpdateSizes();
    UpdateRefreshRate();
    if (auto* rs = engine_.GetSystem<RenderSystem>()) rs->SetTarget(renderer_);
}

Window::~Window() {
    if (auto* rs = engine_.GetSystem<RenderSystem>(); rs && rs->target() == renderer_)
        rs->SetTarget(nullptr);
    if (renderer_) Texture::ForgetRenderer(renderer_);
    if (DisplayLost()) return;  // closing would wait on a display that is gone
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (canvas_) SDL_FreeSurface(canvas_);
    if (window_) SDL_DestroyWindow(window_);
    translator_.ClosePads();
    if (padsUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::OpenCanvasSurface() {
#ifdef __EMSCRIPTEN__
    int w = 0, h = 0;
    if (emscripten_get_canvas_element_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS ||
        w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
    if (canvas_ && canvas_->w == w && canvas_->h == h) return;
    if (renderer_) {
        Texture::ForgetRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (canvas_) SDL_FreeSurface(canvas_);
    // RGBA bytes in memory order, as the canvas's image data holds them.
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (canvas_) renderer_ = SDL_CreateSoftwareRenderer(canvas_);
    if (auto* rs = engine_.GetSystem<RenderSystem>(); rs && renderer_) rs->SetTarget(renderer_);
#endif
}

void Window::UpdateSizes() {
    if (canvas_) OpenCanvasSurface();
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) {
        pw = ww;
        ph = wh;
    }
    translator_.SetSizes(ww, wh, pw, ph);
    Screen::SetSize(pw, ph);
}

// The windowed size and place, taken only out of fullscreen (a fullscreen window has the
// display's).
void Window::RememberPlace() {
    if (!window_ || fullscreen_ ||
        (SDL_GetWindowFlags(window_) &
         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    windowed_.placed = true;
}

void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (on) RememberPlace();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    if (renderer_) UpdateSizes();
}

WindowPlace Window::place() const {
    WindowPlace p = windowed_;
    p.fullscreen = fullscreen_;
    return p;
}

void Window::UpdateRefreshRate() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    refreshRate_ =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 0;
}

void Window::PumpEvents() {
    if (!window_) return;
    translator_.SyncTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (HeldFromPlayback(e)) continue;
        switch (translator_.Handle(e)) {
            case EventTranslator::Result::Quit:
                Application::Quit();
                break;
            case EventTranslator::Result::FocusLost:
                NotifyApplicationFocus(engine_, false);
                break;
            case EventTranslator::Result::FocusGained:
                NotifyApplicationFocus(engine_, true);
                break;
            case EventTranslator::Result::Resized:
                if (renderer_) UpdateSizes();
                RememberPlace();
                break;
            case EventTranslator::Result::Moved:
                // Onto another display: its refresh rate, and its scale (drawable pixels).
                if (renderer_) UpdateSizes();
                UpdateRefreshRate();
                RememberPlace();
                break;
            case EventTranslator::Result::ToggleFullscreen:
                SetFullscreen(!fullscreen_);
                break;
            case EventTranslator::Result::None:
                break;
        }
    }
}

void Window::Present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
#ifdef __EMSCRIPTEN__
    if (canvas_) CopyToCanvas(canvas_->pixels, canvas_->w, canvas_->h);
#endif
}

}  // namespace hop
