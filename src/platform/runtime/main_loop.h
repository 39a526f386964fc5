#pragma once
// The program's frame loop. On the desktop it is a plain loop; in the browser the page's
// animation frames call `frame` (a blocking loop would freeze the page), and RunMainLoop does
// not return to its caller: whatever `frame` uses must be owned by it (captured) or static.
#include <functional>

namespace hop {

// Calls `frame` once per displayed frame until it returns false. With `pace`, a desktop frame
// that took less than 1/60 s is stretched to that (for displays without vsync); the browser's
// frames are always paced by the display.
void RunMainLoop(std::function<bool()> frame, bool pace = false);

}  // namespace hop
