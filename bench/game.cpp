// Cost of one frame of the game scene mid-run, headless: physics with the ball and the obstacles
// in view, the spawner, the controller's scroll, touch dispatch and the bot's taps.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/bot.h"
#include "game/gamescene.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/player_prefs.h"

namespace {

// The game scene loaded fresh and played by the bot for six seconds: past the first press, a few
// obstacles out. `ready` is false (and the benchmark skipped) when the scene does not load.
struct MidRun {
    // Quiet before the engine is made, so its start-up logs nothing either.
    bool quiet = (hop::Debug::SetQuiet(true), true);
    hop::Engine engine;
    hop::Bot bot;
    bool ready = false;

    explicit MidRun(benchmark::State& state, float skill = 1.0f) : bot(skill, 1) {
        hop::gamescene::isGameStart = false;
        hop::gamescene::isGameOver = false;
        hop::PlayerPrefs::DeleteAll();
        if (!engine.LoadSceneNow("gamePlay")) {
            state.SkipWithError("the game scene does not load");
            return;
        }
        for (int i = 0; i < 60 * 6; ++i) {
            bot.BeforeFrame();
            engine.Frame();
        }
        ready = true;
    }
};

void BM_GameFrameMidRun(benchmark::State& state) {
    MidRun run(state);
    if (!run.ready) return;
    for (auto _ : state) {
        run.bot.BeforeFrame();
        run.engine.Frame();
    }
    state.counters["gameovers_during"] = hop::gamescene::isGameOver ? 1 : 0;
}
BENCHMARK(BM_GameFrameMidRun)->Iterations(3000);

// The same frames with the bot's taps prepared outside the timed region: the engine alone. The
// pause and resume around the bot cost some time of their own; BM_TimerPauseOverhead measures it.
void BM_GameFrameEngineOnly(benchmark::State& state) {
    MidRun run(state);
    if (!run.ready) return;
    for (auto _ : state) {
        state.PauseTiming();
        run.bot.BeforeFrame();
        state.ResumeTiming();
        run.engine.Frame();
    }
}
BENCHMARK(BM_GameFrameEngineOnly)->Iterations(3000);

// The same frames timed by hand: a steady clock read just before and just after the engine's
// frame (tens of nanoseconds for the pair) instead of the pause and resume pair. This is wall
// time, the CPU time of the frame as long as the core is not taken away during it (medians of
// repetitions filter the frames that were).
void BM_GameFrameEngineOnlyTimed(benchmark::State& state) {
    MidRun run(state);
    if (!run.ready) return;
    for (auto _ : state) {
        run.bot.BeforeFrame();
        const auto start = std::chrono::steady_clock::now();
        run.engine.Frame();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_GameFrameEngineOnlyTimed)->Iterations(3000)->UseManualTime();

void BM_TimerPauseOverhead(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchmark::DoNotOptimize(++n);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimerPauseOverhead)->Iterations(3000);

// The bot's own look at the scene mid-run (its BeforeFrame alone; the frames between are not
// timed). Skill 0.9 so that it also loses runs and walks through the game-over popup.
void BM_BotLookMidRun(benchmark::State& state) {
    MidRun run(state, 0.9f);
    if (!run.ready) return;
    for (auto _ : state) {
        run.bot.BeforeFrame();
        state.PauseTiming();
        run.engine.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BotLookMidRun)->Iterations(6000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
