#pragma once
/// \file
/// The program's frame loop. On the desktop it is a plain loop; in the browser the page's
/// animation frames call `frame` (a blocking loop would freeze the page), and RunMainLoop does
/// not return to its caller: whatever `frame` uses must be owned by it (captured) or static.
#include <functional>

namespace hop {

/// Calls `frame` once per displayed frame until it returns false. On the desktop, when `rate`
/// returns more than 0 (frames a second, asked before each frame), a frame that took clearly less
/// than its period is stretched to it (FramePacer's rule: for presents that do not wait for the
/// display); the browser's frames are always paced by the display.
void RunMainLoop(std::function<bool()> frame, std::function<double()> rate = nullptr);

}  // namespace hop
