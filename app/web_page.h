#pragma once
// What the browser page sees of the running game: a call when the first frame is on screen and
// the take-over of the stored progress by a waiting tab. The test build of the page
// (HOP_WEB_TEST_HOOKS) also gets the run summary as JSON (`hopball.summary()`), the built-in
// bot's advice of where to tap (`hopball.advise()`), a hold between frames (`hopball.hold()`) and
// a fixed game time per frame (`hopball.frameTime()`); elsewhere these do nothing.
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
// The game time of the next frame: the page's fixed frame time if it set one, else `measured`.
float FrameTime(float measured);
}  // namespace WebPage

}  // namespace hop
