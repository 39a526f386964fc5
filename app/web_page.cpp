#include "app/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/run.h"
#include "game/bot.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/data/json_text.h"
#include "hop/platform/data/storage_sync.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/frame_clock.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/runtime/summary.h"
#include "hop/platform/services/services.h"
#include "hop/platform/text/font.h"
#endif

namespace hop {

#ifdef __EMSCRIPTEN__
namespace {
struct Attached {
    std::shared_ptr<const Engine> engine;
    const int* frames = nullptr;
    std::string json;
#ifdef HOP_WEB_TEST_HOOKS
    // The built-in bot as an adviser, for the browser test: it taps through the page.
    bool advising = false;
    bool held = false;
    float frameTime = 0;  // > 0: every frame advances the game by this many seconds
    Bot adviser = Bot::Adviser();
    std::string advice;
#endif
};
Attached& State() {
    static Attached a;
    return a;
}
}  // namespace

void WebPage::Attach(std::shared_ptr<const Engine> engine, const int* frames) {
    State().engine = std::move(engine);
    State().frames = frames;
}

// clang-format off
void WebPage::FrameShown(int frames) {
    if (frames == 1) EM_ASM({ if (Module.hopFirstFrame) Module.hopFirstFrame(); });
#ifdef HOP_WEB_TEST_HOOKS
    // The state after this frame is what the next one starts from.
    if (State().advising) State().adviser.BeforeFrame();
#endif
}
// clang-format on

#ifdef HOP_WEB_TEST_HOOKS
bool WebPage::Held() { return State().held; }
float WebPage::FrameTime(float measured) {
    return State().frameTime > 0 ? State().frameTime : measured;
}
#else
bool WebPage::Held() { return false; }
float WebPage::FrameTime(float measured) { return measured; }
#endif
#else
void WebPage::Attach(std::shared_ptr<const Engine>, const int*) {}
void WebPage::FrameShown(int) {}
bool WebPage::Held() { return false; }
float WebPage::FrameTime(float measured) { return measured; }
#endif

}  // namespace hop

#ifdef __EMSCRIPTEN__
// The page took over the player's stored progress (the tab that held it closed; web/pre.js has
// read the stored files again): the preferences follow the files, keeping the better best, and
// are saved from now on. 1 when they are.
extern "C" EMSCRIPTEN_KEEPALIVE int hop_web_storage_owned() {
    return hop::PlayerPrefs::Reclaim() ? 1 : 0;
}

// The page has put the full fonts in place of the packed cut (a text needed a glyph it lacks).
extern "C" EMSCRIPTEN_KEEPALIVE void hop_web_fonts_replaced() { hop::Fonts::Replaced(); }
#endif

#if defined(__EMSCRIPTEN__) && defined(HOP_WEB_TEST_HOOKS)
// What the test build's page lets a test read and steer; the page players get has none of it.
// The summary of the running game as JSON, plus whether progress is kept ("storage"); the text
// stays valid until the next call. "{}" before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hop_web_summary() {
    auto& s = hop::State();
    if (!s.engine) return "{}";
    hop::SummaryWriter w;
    hop::WriteRunSummary(w, *s.engine, s.frames ? *s.frames : 0);
    w.String("storage", hop::StorageIsPersistent() ? "persistent" : "memory");
    s.json = w.Json();
    return s.json.c_str();
}

// What the leaderboard card would show of the online board, as JSON: "null" while the board
// cannot be reached (or the game has not started), {"online": false} without one, else {"top":
// [[rank, player, score]...], "rank", "best"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hop_web_board() {
    auto& s = hop::State();
    if (!s.engine) return "null";  // the game's facilities are not there yet
    const hop::IRunBoard& board = hop::Services::board();
    if (!board.online()) {
        s.json = R"({"online":false})";
        return s.json.c_str();
    }
    const auto standing = board.Standing();
    if (!standing) return "null";
    nlohmann::json top = nlohmann::json::array();
    for (const auto& r : standing->top) top.push_back({r.rank, r.player, r.score});
    s.json = hop::DumpJson(
        {{"online", true}, {"top", top}, {"rank", standing->ownRank}, {"best", standing->ownBest}});
    return s.json.c_str();
}

// Turns the bot's advice on (1) or off (0).
extern "C" EMSCRIPTEN_KEEPALIVE void hop_web_advise(int on) { hop::State().advising = on != 0; }

// Holds the game between frames (1) or lets it run on (0).
extern "C" EMSCRIPTEN_KEEPALIVE void hop_web_hold(int on) { hop::State().held = on != 0; }

// Fixes the game time of every frame to `seconds` (> 0), or returns to the measured time (0).
extern "C" EMSCRIPTEN_KEEPALIVE void hop_web_frame_time(float seconds) {
    hop::State().frameTime = seconds > 0 ? hop::RealtimeClock::Clamp(seconds) : 0;
}

// Where the bot would tap now, as JSON [x, y] in canvas pixels from the top-left, or null; taking
// the advice clears it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hop_web_take_advice() {
    auto& s = hop::State();
    const auto at = s.adviser.TakeAdvice();
    if (!at) return "null";
    s.advice =
        "[" + std::to_string(at->x) + "," + std::to_string(hop::Screen::height() - at->y) + "]";
    return s.advice.c_str();
}
#endif
