// The animation container ticking 10,000 playing sprites, in frame mode and in interpolation
// mode. The "sprite_tick" counter is the time per sprite per tick (seconds; shown as ns, us...).
// Clips of 8 frames at 30 frames per second ticked at 60 Hz: a frame change every other tick;
// "Steady" clips show each frame for 10 s (no frame change in the timed ticks), "Changing" ones
// for 16.6 ms (a frame change every tick at 60 Hz); "ChangingFew" does that with 1,000 and 3,000
// sprites, which stay in the caches. Play/Stop: one sprite stopped and played again
// while 10,000 others play ("play_stop" is the time of one Stop plus one Play).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/runtime/engine.h"
#include "hop/sprite/animation2d.h"
#include "hop/sprite/animation_asset.h"
#include "hop/sprite/animation_container.h"

namespace {

std::shared_ptr<hop::AnimationAsset> BenchAsset() {
    auto asset = std::make_shared<hop::AnimationAsset>();
    asset->Materials.push_back(std::make_shared<hop::Material>());
    auto frames = std::make_shared<hop::Animation2DFrames>();
    for (int i = 0; i < 8; ++i)
        frames->push_back(hop::Animation2DFrame(0, "f", 100, i % 2 ? -1.0f : 1.0f, 1, 0, 16, 16, "",
                                                100 + 4 * i, 100, 256, 256, 32, 32, 32.0f * i, 0));
    asset->Events.emplace_back(30.0f, hop::AnimationFlags::EVENT_LOOP, frames);
    return asset;
}

constexpr int kSprites = 10000;

void RunContainer(benchmark::State& state, bool interpolate, float frameTime = 0,
                  int sprites = kSprites) {
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    hop::Scene& scene = engine.CreateScene("bench");
    auto asset = BenchAsset();
    if (frameTime > 0) asset->Events[0].Fps = 1.0f / frameTime;
    hop::AnimationContainer* container = hop::AnimationContainer::Instance();
    container->AllowInterpolations = interpolate;
    for (int i = 0; i < sprites; ++i) {
        hop::GameObject* go = scene.CreateGameObject("sprite");
        go->AddComponent<hop::MeshRenderer>();
        go->AddComponent<hop::MeshFilter>();
        auto* a = go->AddComponent<hop::Animation2D>();
        a->InitAnimationMesh();
        a->EventsAsset = asset;
        a->Interpolate = interpolate;
        a->Play(0);
    }
    engine.Frame(1.0f / 60.0f);  // sets the frame time the ticks read
    for (auto _ : state) container->Update();
    state.counters["sprite_tick"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * sprites,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * sprites);
}

void BM_Container10000FrameMode(benchmark::State& state) { RunContainer(state, false); }
void BM_Container10000Interpolated(benchmark::State& state) { RunContainer(state, true); }
BENCHMARK(BM_Container10000FrameMode)->Unit(benchmark::kMicrosecond);
void BM_Container10000Steady(benchmark::State& state) { RunContainer(state, false, 10.0f); }
void BM_Container10000Changing(benchmark::State& state) { RunContainer(state, false, 0.0166f); }
BENCHMARK(BM_Container10000Interpolated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Container10000Steady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Container10000Changing)->Unit(benchmark::kMicrosecond);
// The same with fewer sprites, whose parts stay in the core's caches: the cost of the frame
// change's own work, apart from fetching its memory.
void BM_ContainerChangingFew(benchmark::State& state) {
    RunContainer(state, false, 0.0166f, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ContainerChangingFew)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(3000);

void BM_PlayStopWith10000(benchmark::State& state) {
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    hop::Scene& scene = engine.CreateScene("bench");
    auto asset = BenchAsset();
    std::vector<hop::Animation2D*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        hop::GameObject* go = scene.CreateGameObject("sprite");
        go->AddComponent<hop::MeshRenderer>();
        go->AddComponent<hop::MeshFilter>();
        auto* a = go->AddComponent<hop::Animation2D>();
        a->InitAnimationMesh();
        a->EventsAsset = asset;
        a->Play(0);
        sprites.push_back(a);
    }
    engine.Frame(1.0f / 60.0f);
    std::size_t i = 0;
    for (auto _ : state) {
        hop::Animation2D* a = sprites[i];
        i = (i + 1) % sprites.size();
        a->Stop(false);
        a->Play(0);
    }
    state.counters["play_stop"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayStopWith10000)->Unit(benchmark::kMicrosecond);

}  // namespace
