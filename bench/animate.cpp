// The scheduler's update pass over 10,000 running keyframes, beside the same work done with the
// tweeny library: 10,000 linear moves (MoveToKeyFrame), and 10,000 eased moves in world space
// (MoveToKeyFrameParam with EaseInOutQuad). Each tween writes its object's position every frame
// in both libraries. Prints ns per keyframe update and the ratio to tweeny at the end.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "animate/keyframes.h"
#include "platform/runtime/debug.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"

namespace {

constexpr int kCount = 10000;
constexpr float kDt = 1.0f / 60.0f;

// An engine with kCount objects and a scheduler.
struct World {
    World() {
        hop::Debug::SetQuiet(true);
        hop::Scene& scene = engine.CreateScene("bench");
        animate = scene.CreateGameObject("Animate")->AddComponent<hop::Animate>();
        animate->Initialize();
        for (int i = 0; i < kCount; ++i)
            objects.push_back(scene.CreateGameObject("o")->transform());
    }
    hop::Engine engine;
    hop::Animate* animate = nullptr;
    std::vector<hop::Transform*> objects;
};

void PerUpdate(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The scheduler's update pass over kCount keyframes, one per object, each started by
// start(animate, index, object).
template <class StartOne>
void RunScheduler(benchmark::State& state, StartOne start) {
    World w;
    for (int i = 0; i < kCount; ++i) start(*w.animate, i, w.objects[static_cast<std::size_t>(i)]);
    for (auto _ : state) {
        hop::Time::BeginFrame(kDt);
        w.animate->Update();
    }
    PerUpdate(state);
}

// kCount tweeny tweens with `easing`, each stepped and written to its object by `write` every
// frame.
template <class Easing, class Write>
void RunTweeny(benchmark::State& state, Easing easing, Write write) {
    World w;
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        tweens.push_back(
            tweeny::from(0.0f, 0.0f, 0.0f).to(10.0f, 5.0f, 0.0f).during(1000000000).via(easing));
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            const auto& v = tweens[static_cast<std::size_t>(i)].step(16);
            write(*w.objects[static_cast<std::size_t>(i)], hop::Vector3{v[0], v[1], v[2]});
        }
    }
    PerUpdate(state);
}

void BM_Animate_MoveToKeyFrame(benchmark::State& state) {
    // Slow enough never to finish while measured.
    RunScheduler(state, [](hop::Animate& a, int i, hop::Transform* t) {
        a.MoveTo(i, t, {10, 5, 0}, 1e-6f);
    });
}

void BM_Tweeny_LinearMove(benchmark::State& state) {
    RunTweeny(state, tweeny::easing::linear,
              [](hop::Transform& t, hop::Vector3 v) { t.SetLocalPosition(v); });
}

void BM_Animate_MoveToKeyFrameParam(benchmark::State& state) {
    RunScheduler(state, [](hop::Animate& a, int i, hop::Transform* t) {
        a.MoveTo(i, t, {10, 5, 0}, 1e6f, 0, hop::Ease::EaseInOutQuad);
    });
}

void BM_Tweeny_EasedMove(benchmark::State& state) {
    RunTweeny(state, tweeny::easing::quadraticInOut,
              [](hop::Transform& t, hop::Vector3 v) { t.SetPosition(v); });
}

BENCHMARK(BM_Animate_MoveToKeyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweeny_LinearMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animate_MoveToKeyFrameParam)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tweeny_EasedMove)->Unit(benchmark::kMicrosecond);

// Remembers each benchmark's ns per keyframe update to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const double seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
            nsPerUpdate[r.benchmark_name()] = seconds * 1e9 / kCount;
        }
    }
    std::map<std::string, double> nsPerUpdate;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_Animate_MoveToKeyFrame", "BM_Tweeny_LinearMove"},
        {"BM_Animate_MoveToKeyFrameParam", "BM_Tweeny_EasedMove"},
    };
    std::printf("\nns per keyframe update (10,000 running):\n");
    for (const auto& [ours, theirs] : pairs) {
        auto a = reporter.nsPerUpdate.find(ours), b = reporter.nsPerUpdate.find(theirs);
        if (a == reporter.nsPerUpdate.end() || b == reporter.nsPerUpdate.end()) continue;
        std::printf("  %-32s %7.2f ns   %-22s %7.2f ns   ratio %.2f\n", ours, a->second, theirs,
                    b->second, a->second / b->second);
    }
    return 0;
}
