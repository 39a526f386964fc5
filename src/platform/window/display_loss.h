#pragma once
/// \file
/// A window whose display goes away (the X server ends or its connection breaks) ends the run as
/// SIGHUP would: the frame finishes, the screenshot, recording and summary are written, and the
/// exit code is 129. Without this the display library ends the process at once (exit 1) and
/// nothing the run owes is written.
struct SDL_Window;

namespace hop {

/// Watches the display of `window` (X11; other video drivers end the run through SDL's quit).
void WatchDisplayLoss(SDL_Window* window);
/// True once the display is gone: the window is then left as it is (closing it would wait on the
/// display for ever), the process ending soon after.
bool DisplayLost();

}  // namespace hop
