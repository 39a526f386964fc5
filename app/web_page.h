#pragma once
// What the browser page sees of the running game: the run summary as JSON (the page's
// `hopball.summary()`), a call when the first frame is on screen, and the built-in bot's advice
// of where to tap (`hopball.advise()`) and a hold between frames (`hopball.hold()`), for the
// browser test. Elsewhere these do nothing.
#include <memory>

namespace hop {

class Engine;

namespace WebPage {
// The engine and frame counter the page's summary reads; kept until the page goes away.
void Attach(std::shared_ptr<const Engine> engine, const int* frames);
// Called after each frame is presented.
void FrameShown(int frames);
// True while the page holds the game still: the loop runs no frame and lets no time pass.
bool Held();
}  // namespace WebPage

}  // namespace hop
