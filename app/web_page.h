#pragma once
// What the browser page sees of the running game: the run summary as JSON (the page's
// `hopball.summary()`), and a call when the first frame is on screen. Elsewhere both do nothing.
#include <memory>

namespace hop {

class Engine;

namespace WebPage {
// The engine and frame counter the page's summary reads; kept until the page goes away.
void Attach(std::shared_ptr<const Engine> engine, const int* frames);
// Called after each frame is presented.
void FrameShown(int frames);
}  // namespace WebPage

}  // namespace hop
