// Start-up to the first frame, headless and in process: the engine made, the scene loaded with
// every asset read cold (the asset cache is emptied each time), one frame run. The process's own
// start (loading the shared libraries) is not in it: see docs/performance.md for whole-process
// figures beside `hopball --help`.
#include <benchmark/benchmark.h>

#include "game/gamescene.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/runtime/engine.h"

namespace {

void StartTo(benchmark::State& state, const char* scene) {
    hop::Debug::SetQuiet(true);
    for (auto _ : state) {
        hop::Assets::ClearCache();
        hop::gamescene::isGameStart = false;
        hop::gamescene::isGameOver = false;
        hop::Engine engine;
        if (!engine.LoadSceneNow(scene)) return state.SkipWithError("the scene does not load");
        engine.Frame();
    }
}

void BM_StartGameScene(benchmark::State& state) { StartTo(state, "gamePlay"); }
BENCHMARK(BM_StartGameScene)->Unit(benchmark::kMillisecond);

void BM_StartMenu(benchmark::State& state) { StartTo(state, "menu"); }
BENCHMARK(BM_StartMenu)->Unit(benchmark::kMillisecond);

}  // namespace
