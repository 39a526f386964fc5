#pragma once
// Totals of the program run, for the run summary: every point scored and every game over.
#include <cstdint>

namespace hop {

struct GameStats {
    static inline int64_t points = 0;
    static inline int64_t gameOvers = 0;
    static void Reset() { points = gameOvers = 0; }
};

}  // namespace hop
