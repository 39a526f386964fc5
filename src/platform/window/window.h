#pragma once
/// \file
/// The game window: a resizable SDL window (portrait 540x960 by default) with a vsynced renderer
/// (accelerated when the machine has one, SDL's software renderer otherwise). It feeds SDL's
/// events to the engine's input, tells behaviours about focus changes, keeps Screen's size in step
/// and quits the application when it is closed.
#include <string>

#include "hop/platform/window/event_translator.h"
#include "hop/platform/window/window_place.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace hop {

class Engine;

/// How the window opens.
struct WindowOptions {
    std::string title = "hopball";  ///< the title bar's text
    int width = 540;                ///< the default size, for a place without one
    int height = 960;               ///< the default size, for a place without one
    /// Size, desktop place and fullscreen state to open with, fitted to the displays there are
    /// (WindowPlace::FitTo); by default the default size, centred.
    WindowPlace place;
    bool vsync = true;    ///< ask for presents that wait for the display's refresh
    bool hidden = false;  ///< open without showing the window (tests)
};

/// The game window (see the file's description).
class Window {
  public:
    /// Opens the window and hands its renderer to the engine's render system; ok() says whether
    /// it worked (an error line says why not).
    Window(Engine& engine, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Whether the window and its renderer opened.
    bool ok() const { return renderer_ != nullptr; }
    /// The window's renderer (null when it did not open).
    SDL_Renderer* renderer() const { return renderer_; }
    /// SDL's name of the renderer ("software", "opengl", ...).
    const std::string& rendererName() const { return rendererName_; }
    /// True when the renderer says presenting waits for the display's refresh (SDL's software
    /// renderer says so and does not wait: the loop paces itself, see FramePacer).
    bool vsync() const { return vsync_; }
    /// The refresh rate of the display the window is on, in frames a second; 0 when unknown.
    double refreshRate() const { return refreshRate_; }

    /// Game controllers open now (plugged in at start or since).
    int padCount() const { return translator_.padCount(); }

    /// Handles pending events (input, focus, resize, close; F11 and Alt+Enter toggle fullscreen).
    /// While a ReplayPlayback plays, input and focus changes are dropped and Escape stops it.
    void PumpEvents();

    /// Desktop fullscreen (the display's own mode, no mode switch) on or off.
    void SetFullscreen(bool on);
    /// Whether the window is fullscreen.
    bool fullscreen() const { return fullscreen_; }
    /// The window's size and place when not fullscreen (kept while it is), and whether it is:
    /// what the next run opens with.
    WindowPlace place() const;
    /// Shows the frame drawn since the last call.
    void Present();

  private:
    void UpdateSizes();
    void UpdateRefreshRate();
    void RememberPlace();
    /// In the browser without WebGL: SDL's software renderer draws into a surface of the canvas's
    /// pixel size (SDL's own window surface has the canvas's CSS size, a third of a 3x phone's
    /// pixels), copied to the canvas at each Present. Made again when the canvas changes size.
    void OpenCanvasSurface();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* canvas_ = nullptr;  ///< the software renderer's target in the browser
    std::string rendererName_;
    bool vsync_ = false;
    double refreshRate_ = 0;
    bool fullscreen_ = false;
    bool padsUp_ = false;
    WindowPlace windowed_;  ///< size and place out of fullscreen
    EventTranslator translator_;
};

/// Tells the behaviours of the running scenes that the application gained or lost focus.
void NotifyApplicationFocus(Engine& engine, bool hasFocus);

}  // namespace hop
