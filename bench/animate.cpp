// The scheduler's update pass over 10,000 eased keyframes (MoveToKeyFrameParam, a 3-float world
// position over 1 s), beside the same work done with the tweeny library in the same program: one
// row per easing kind both libraries have. Both write their object's world position every step.
//
// One benchmark iteration is 59 frames of 1/60 s: the life of every tween up to just before its
// end (tweeny: `during(1000)` ms, stepped by the float form `step(1 / 60)`). The clock (or, for
// tweeny, the tween) is then rewound, so the same tweens run their life again without being set
// up anew. Prints ns per tween step and the ratio to tweeny for each kind, and the mean over the
// kinds, at the end (CPU time).
#include "hop/animate/animate.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hop/animate/eased_keyframes.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/runtime/engine.h"

namespace {

constexpr int kCount = 10000;
constexpr int kFrames = 59;
constexpr float kDt = 1.0f / 60.0f;
const hop::Vector3 kTarget{10, 5, 0};

// An engine with kCount objects and a scheduler, on a clock at 0.
struct World {
    World() {
        hop::Debug::SetQuiet(true);
        hop::Scene& scene = engine.CreateScene("bench");
        animate = scene.CreateGameObject("Animate")->AddComponent<hop::Animate>();
        animate->Initialize();
        for (int i = 0; i < kCount; ++i)
            objects.push_back(scene.CreateGameObject("o")->transform());
        hop::Time::ResetClock();
    }
    hop::Engine engine;
    hop::Animate* animate = nullptr;
    std::vector<hop::Transform*> objects;
};

void PerStep(benchmark::State& state) {
    const double steps = static_cast<double>(state.iterations()) * kCount * kFrames;
    state.SetItemsProcessed(static_cast<int64_t>(steps));
    state.counters["per_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunOurs(benchmark::State& state, hop::Ease ease) {
    World w;
    for (int i = 0; i < kCount; ++i)
        w.animate->MoveTo(i, w.objects[static_cast<std::size_t>(i)], kTarget, 1.0f, 0, ease);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            hop::Time::BeginFrame(kDt);
            w.animate->Update();
        }
        hop::Time::ResetClock();
    }
    if (!w.animate->IsPlaying(0)) state.SkipWithError("the keyframes ended while measured");
    PerStep(state);
}

template <class Easing>
void RunTweeny(benchmark::State& state, Easing easing) {
    World w;
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                             .to(kTarget.x, kTarget.y, kTarget.z)
                             .during(1000)
                             .via(easing));
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            for (int i = 0; i < kCount; ++i) {
                const auto& v = tweens[static_cast<std::size_t>(i)].step(kDt);
                w.objects[static_cast<std::size_t>(i)]->SetPosition(hop::Vector3{v[0], v[1], v[2]});
            }
        }
        for (auto& t : tweens) t.seek(0.0f);
    }
    PerStep(state);
}

// The kinds both libraries have, under one name.
std::vector<std::string> kinds;

template <class Easing>
void Register(const std::string& name, hop::Ease ease, Easing easing) {
    kinds.push_back(name);
    benchmark::RegisterBenchmark(("Animate/" + name).c_str(), [ease](benchmark::State& s) {
        RunOurs(s, ease);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Tweeny/" + name).c_str(), [easing](benchmark::State& s) {
        RunTweeny(s, easing);
    })->Unit(benchmark::kMillisecond);
}

// One family's In, Out and InOut kinds, which follow each other in hop::Ease.
template <class In, class Out, class InOut>
void RegisterFamily(const std::string& family, hop::Ease in, In a, Out b, InOut c) {
    const auto k = static_cast<int32_t>(in);
    Register(family + "In", in, a);
    Register(family + "Out", static_cast<hop::Ease>(k + 1), b);
    Register(family + "InOut", static_cast<hop::Ease>(k + 2), c);
}

void RegisterAll() {
    using E = hop::Ease;
    using T = tweeny::easing;
    Register("linear", E::Linear, T::linear);
    RegisterFamily("quad", E::EaseInQuad, T::quadraticIn, T::quadraticOut, T::quadraticInOut);
    RegisterFamily("cubic", E::EaseInCubic, T::cubicIn, T::cubicOut, T::cubicInOut);
    RegisterFamily("quart", E::EaseInQuart, T::quarticIn, T::quarticOut, T::quarticInOut);
    RegisterFamily("quint", E::EaseInQuint, T::quinticIn, T::quinticOut, T::quinticInOut);
    RegisterFamily("sine", E::EaseInSine, T::sinusoidalIn, T::sinusoidalOut, T::sinusoidalInOut);
    RegisterFamily("expo", E::EaseInExpo, T::exponentialIn, T::exponentialOut, T::exponentialInOut);
    RegisterFamily("circ", E::EaseInCirc, T::circularIn, T::circularOut, T::circularInOut);
    RegisterFamily("elastic", E::EaseInElastic, T::elasticIn, T::elasticOut, T::elasticInOut);
    RegisterFamily("back", E::EaseInBack, T::backIn, T::backOut, T::backInOut);
    RegisterFamily("bounce", E::EaseInBounce, T::bounceIn, T::bounceOut, T::bounceInOut);
}

// Remembers each benchmark's CPU ns per tween step (the median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!(r.run_type == Run::RT_Iteration && r.repetitions <= 1) && !median) continue;
            if (r.iterations == 0) continue;
            const double perIteration = r.cpu_accumulated_time / static_cast<double>(r.iterations);
            nsPerStep[r.run_name.function_name] = perIteration * 1e9 / (kCount * kFrames);
        }
    }
    std::map<std::string, double> nsPerStep;
};

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nCPU ns per tween step (10,000 running), eased keyframes vs tweeny:\n");
    double sumOurs = 0, sumTheirs = 0, sumRatio = 0;
    int n = 0;
    for (const std::string& kind : kinds) {
        auto a = reporter.nsPerStep.find("Animate/" + kind);
        auto b = reporter.nsPerStep.find("Tweeny/" + kind);
        if (a == reporter.nsPerStep.end() || b == reporter.nsPerStep.end()) continue;
        std::printf("  %-14s %7.2f ns  %7.2f ns  ratio %.2f\n", kind.c_str(), a->second, b->second,
                    a->second / b->second);
        sumOurs += a->second;
        sumTheirs += b->second;
        sumRatio += a->second / b->second;
        ++n;
    }
    if (n > 0)
        std::printf("  %-14s %7.2f ns  %7.2f ns  ratio %.2f (mean of the ratios %.2f, %d kinds)\n",
                    "mean", sumOurs / n, sumTheirs / n, sumOurs / sumTheirs, sumRatio / n, n);
    return 0;
}
