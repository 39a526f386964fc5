#pragma once
// The game window: a resizable SDL window (portrait 540x960 by default) with a vsynced renderer
// (accelerated when the machine has one, SDL's software renderer otherwise). It feeds SDL's
// events to the engine's input, tells behaviours about focus changes, keeps Screen's size in step
// and quits the application when it is closed.
#include <string>

#include "hop/platform/window/event_translator.h"

struct SDL_Window;
struct SDL_Renderer;

namespace hop {

class Engine;

struct WindowOptions {
    std::string title = "hopball";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool hidden = false;
};

class Window {
  public:
    // Opens the window and hands its renderer to the engine's render system; ok() says whether
    // it worked (an error line says why not).
    Window(Engine& engine, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& rendererName() const { return rendererName_; }
    // True when the renderer says presenting waits for the display's refresh (SDL's software
    // renderer says so and does not wait: the loop paces itself, see FramePacer).
    bool vsync() const { return vsync_; }
    // The refresh rate of the display the window is on, in frames a second; 0 when unknown.
    double refreshRate() const { return refreshRate_; }

    // Handles pending events (input, focus, resize, close).
    void PumpEvents();
    // Shows the frame drawn since the last call.
    void Present();

  private:
    void UpdateSizes();
    void UpdateRefreshRate();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    bool vsync_ = false;
    double refreshRate_ = 0;
    EventTranslator translator_;
};

// Tells the behaviours of the running scenes that the application gained or lost focus.
void NotifyApplicationFocus(Engine& engine, bool hasFocus);

}  // namespace hop
