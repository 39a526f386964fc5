// The game scene mid-run (the bot's run with seed 3, frame 700, as docs/game-midrun.png) drawn on
// SDL's software renderer at 540x960, the clock stopped so every iteration draws the same frame:
// our whole frame, and the same frame's draw list (recorded from our frame) replayed straight
// through SDL (the background's copy included, from the view cache it was recorded with). Their
// ratio is what our layer costs on top of what it asks SDL to do.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/bot.h"
#include "game/gamescene.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/player_prefs.h"
#include "sdl_replay.h"

namespace hop {
namespace {

struct MidRun {
    MidRun() {
        Debug::SetQuiet(true);
        gamescene::isGameStart = false;
        gamescene::isGameOver = false;
        EngineOptions o;
        o.seed = 3;
        engine = std::make_unique<Engine>(o);
        PlayerPrefs::DeleteAll();
        ok = engine->LoadSceneNow("gamePlay");
        if (!ok) return;
        Bot bot;
        for (int i = 0; i < 699; ++i) {
            bot.BeforeFrame();
            engine->Frame();
        }
        Time::SetTimeScale(0);
        rs = engine->GetSystem<RenderSystem>();
        rs->SetTarget(target.renderer());
        engine->Frame();  // uploads the textures this frame shows
    }
    ~MidRun() {
        if (rs) rs->SetTarget(nullptr);
        Time::SetTimeScale(1);
    }
    // One frame's calls, as our draw list made them.
    std::vector<DrawList::Batch> Record() {
        std::vector<DrawList::Batch> calls;
        rs->drawList().Record(&calls);
        engine->Frame();
        rs->drawList().Record(nullptr);
        return calls;
    }
    OffscreenTarget target{540, 960};
    std::unique_ptr<Engine> engine;
    RenderSystem* rs = nullptr;
    bool ok = false;
};

void Replay(SDL_Renderer* r, const std::vector<DrawList::Batch>& calls) {
    bench::ReplayBatches(r, calls);
    // SDL queues the calls; flushing makes it draw them, as after our frame.
    SDL_RenderFlush(r);
}

// Argument 1: the stretched background copied from the view cache (as the game draws); 0: drawn
// directly every frame.
void BM_MidRunFrameOurs(benchmark::State& state) {
    MidRun m;
    if (!m.ok) return state.SkipWithError("the game scene does not load");
    m.rs->drawList().viewCache().SetEnabled(state.range(0) != 0);
    m.engine->Frame();  // a steady frame fills the cache
    for (auto _ : state) {
        m.engine->Frame();
        SDL_RenderFlush(m.target.renderer());
    }
    state.counters["geometry_calls"] = static_cast<double>(m.rs->geometryCalls());
    state.counters["cache_renders"] = static_cast<double>(m.rs->drawList().viewCache().renders());
}
BENCHMARK(BM_MidRunFrameOurs)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MidRunFrameSdlReplay(benchmark::State& state) {
    MidRun m;
    if (!m.ok) return state.SkipWithError("the game scene does not load");
    const auto calls = m.Record();
    for (auto _ : state) Replay(m.target.renderer(), calls);
    state.counters["calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_MidRunFrameSdlReplay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hop
