// Cost of one frame of the game scene mid-run, headless: physics with the ball and the obstacles
// in view, the spawner, the controller's scroll, touch dispatch and the bot's taps.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/bot.h"
#include "game/gamescene.h"
#include "platform/base/debug.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/player_prefs.h"

namespace {

// The game scene loaded fresh and played by `bot` for six seconds: past the first press, a few
// obstacles out. False (and the benchmark skipped) when the scene does not load.
bool ReachMidRun(benchmark::State& state, hop::Engine& engine, hop::Bot& bot) {
    hop::gamescene::isGameStart = false;
    hop::gamescene::isGameOver = false;
    hop::PlayerPrefs::DeleteAll();
    if (!engine.LoadSceneNow("gamePlay")) {
        state.SkipWithError("the game scene does not load");
        return false;
    }
    for (int i = 0; i < 60 * 6; ++i) {
        bot.BeforeFrame();
        engine.Frame();
    }
    return true;
}

void BM_GameFrameMidRun(benchmark::State& state) {
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    hop::Bot bot;
    if (!ReachMidRun(state, engine, bot)) return;
    for (auto _ : state) {
        bot.BeforeFrame();
        engine.Frame();
    }
    state.counters["gameovers_during"] = hop::gamescene::isGameOver ? 1 : 0;
}
BENCHMARK(BM_GameFrameMidRun)->Iterations(3000);

// The same frames with the bot's taps prepared outside the timed region: the engine alone. The
// pause and resume around the bot cost some time of their own; BM_TimerPauseOverhead measures it.
void BM_GameFrameEngineOnly(benchmark::State& state) {
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    hop::Bot bot;
    if (!ReachMidRun(state, engine, bot)) return;
    for (auto _ : state) {
        state.PauseTiming();
        bot.BeforeFrame();
        state.ResumeTiming();
        engine.Frame();
    }
}
BENCHMARK(BM_GameFrameEngineOnly)->Iterations(3000);

// The same frames timed by hand: a steady clock read just before and just after the engine's
// frame (tens of nanoseconds for the pair) instead of the pause and resume pair. This is wall
// time, the CPU time of the frame as long as the core is not taken away during it (medians of
// repetitions filter the frames that were).
void BM_GameFrameEngineOnlyTimed(benchmark::State& state) {
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    hop::Bot bot;
    if (!ReachMidRun(state, engine, bot)) return;
    for (auto _ : state) {
        bot.BeforeFrame();
        const auto start = std::chrono::steady_clock::now();
        engine.Frame();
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
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    hop::Bot bot(0.9f, 1);
    if (!ReachMidRun(state, engine, bot)) return;
    for (auto _ : state) {
        bot.BeforeFrame();
        state.PauseTiming();
        engine.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BotLookMidRun)->Iterations(6000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
