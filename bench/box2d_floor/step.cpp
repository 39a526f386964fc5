// Box2D alone stepping the worlds written by world_copy.h (the game's world as frames of a bot
// session left it, from bench_game's BM_GameWorldStepAlone). Built twice by this folder's
// CMakeLists.txt: against the system's Box2D with the engine's no-op timer (box2d_step_ours) and
// against Box2D built from its source with the timer compiled out (box2d_step_floor). Each
// repetition makes `copies` fresh copies of every world, steps them twice (not timed) and times
// one more step of each with a steady clock pair (less the pair's own cost); it prints the
// median of the repetitions' times a step. On a core of its own, as the report runs it, that
// is the step's CPU time.
//
// Usage: box2d_step WORLD_FILE [repetitions [copies]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "../world_copy.h"

namespace {
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORLD_FILE [repetitions [copies]]\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    const int reps = argc > 2 ? std::atoi(argv[2]) : 9;
    const int copies = argc > 3 ? std::atoi(argv[3]) : 20;
    if (reps <= 0 || copies <= 0) {
        std::fprintf(stderr, "%s: repetitions and copies must be positive\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> worlds = worldcopy::Split(text.str());
    if (worlds.empty() || !worldcopy::Read(worlds[0]).world) {
        std::fprintf(stderr, "%s: %s holds no world\n", argv[0], argv[1]);
        return 1;
    }
    std::vector<double> pairs;
    for (int i = 0; i < 1001; ++i) {
        const double t0 = Seconds();
        pairs.push_back(Seconds() - t0);
    }
    std::nth_element(pairs.begin(), pairs.begin() + 500, pairs.end());
    const double pair = pairs[500];
    std::vector<double> ns;
    worldcopy::Batch batch;
    for (int r = 0; r < reps; ++r) {
        double total = 0;
        for (const std::string& w : worlds) {
            batch.Make(w, copies);
            const double t0 = Seconds();
            batch.Step(1);
            total += Seconds() - t0 - pair;
        }
        ns.push_back(total * 1e9 /
                     (static_cast<double>(copies) * static_cast<double>(worlds.size())));
    }
    std::sort(ns.begin(), ns.end());
    std::printf("median_ns_per_step %.3f\n", ns[ns.size() / 2]);
    return 0;
}
