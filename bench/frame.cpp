// Cost of the engine's frame loop: an empty frame, and a frame with 1,000 behaviours.
#include <benchmark/benchmark.h>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/runtime/engine.h"

namespace {

// Does one float addition per update, so the behaviours' own work adds little to the measured
// frame.
class Tick : public hop::Behaviour {
  public:
    float acc = 0;
    void Update() override { acc += 1.0f; }
};

void BM_EmptyFrame(benchmark::State& state) {
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    engine.CreateScene("bench");
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    hop::Scene& scene = engine.CreateScene("bench");
    for (int i = 0; i < 1000; ++i) scene.CreateGameObject("b")->AddComponent<Tick>();
    // One frame runs untimed, keeping the new behaviours' first-frame work out of the loop.
    engine.Frame();
    for (auto _ : state) engine.Frame();
    // Counts behaviour updates, not frames: 10 iterations give 10,000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Behaviours);

}  // namespace
