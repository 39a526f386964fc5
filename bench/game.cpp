// Cost of one frame of the game scene mid-run, headless: physics with the ball and the obstacles
// in view, the spawner, the controller's scroll, touch dispatch and the bot's taps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "game/bot.h"
#include "game/gamescene.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/player_prefs.h"
#include "world_copy.h"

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

// The parts of a bot session's frame measured alone, for the frame's ratio to their sum
// (scripts/bench-report.py): Box2D stepping a copy of the same world, the empty engine frame, the
// bot's look.

// Box2D alone (with the engine's no-op timer) stepping copies of the game's world as each frame of
// BM_GameFrameMidRun leaves it: every iteration runs a frame, copies the world 20 times and steps
// each copy twice (none of it timed), then times one more step of each copy with a steady clock
// pair (the iteration's time is that over 20: one step; BM_ClockPair / 20 is the pair's share).
// With HOP_BENCH_WORLD_OUT set, the first 300 frames' worlds are also written to that file, for
// box2d_floor/step.cpp.
void BM_GameWorldStepAlone(benchmark::State& state) {
    MidRun run(state);
    if (!run.ready) return;
    constexpr int kCopies = 20, kWritten = 300;
    const char* out = std::getenv("HOP_BENCH_WORLD_OUT");
    static bool written = false;
    std::string all;
    int frames = 0;
    worldcopy::Batch batch;
    for (auto _ : state) {
        run.bot.BeforeFrame();
        run.engine.Frame();
        const std::string text =
            worldcopy::Write(hop::PhysicsWorld::Current()->world(), hop::Time::fixedDeltaTime());
        if (out && !written && frames++ < kWritten) all += text;
        batch.Make(text, kCopies);
        const auto start = std::chrono::steady_clock::now();
        batch.Step(1);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kCopies);
    }
    if (out && !written) {
        std::ofstream(out) << all;
        written = true;
    }
}
BENCHMARK(BM_GameWorldStepAlone)->Iterations(1000)->UseManualTime();

// The engine's frame over an empty scene.
void BM_EmptyEngineFrame(benchmark::State& state) {
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    engine.CreateScene("bench");
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EmptyEngineFrame);

// The bot's BeforeFrame alone over the frames of BM_GameFrameMidRun, timed by a steady clock read
// around it (the frames between run outside the timed part). BM_ClockPair is the clock pair's
// own cost, which the report takes off.
void BM_BotAlone(benchmark::State& state) {
    MidRun run(state);
    if (!run.ready) return;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run.bot.BeforeFrame();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        run.engine.Frame();
    }
}
BENCHMARK(BM_BotAlone)->Iterations(3000)->UseManualTime();

void BM_ClockPair(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ClockPair)->Iterations(3000)->UseManualTime();

}  // namespace
